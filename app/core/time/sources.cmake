target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/scheduler.h ${CMAKE_CURRENT_LIST_DIR}/scheduler.cpp
)
