target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/scheduler.h ${CMAKE_CURRENT_LIST_DIR}/scheduler.cpp
)
