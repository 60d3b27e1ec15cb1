target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/webrequestrules.h ${CMAKE_CURRENT_LIST_DIR}/webrequestrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webcontentguard.h ${CMAKE_CURRENT_LIST_DIR}/webcontentguard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webcontenthandler.h ${CMAKE_CURRENT_LIST_DIR}/webcontenthandler.cpp
)
target_link_libraries(orvanta_host PUBLIC Qt6::WebEngineQuick Qt6::WebEngineCore)
