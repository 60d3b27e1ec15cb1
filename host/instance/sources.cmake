target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/instanceguard.h ${CMAKE_CURRENT_LIST_DIR}/instanceguard.cpp
)
