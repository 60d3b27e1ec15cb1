target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/windowguard.h
    ${CMAKE_CURRENT_LIST_DIR}/logcategories.h ${CMAKE_CURRENT_LIST_DIR}/logcategories.cpp
)
