target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/imagefile.h ${CMAKE_CURRENT_LIST_DIR}/imagefile.cpp
)
