target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/entry.h ${CMAKE_CURRENT_LIST_DIR}/entry.cpp
)
