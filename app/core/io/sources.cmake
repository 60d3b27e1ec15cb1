target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/imagefile.h ${CMAKE_CURRENT_LIST_DIR}/imagefile.cpp
)
