target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/microphoneprobe.h ${CMAKE_CURRENT_LIST_DIR}/microphoneprobe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settingspaneopener.h ${CMAKE_CURRENT_LIST_DIR}/settingspaneopener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/permissionshandler.h ${CMAKE_CURRENT_LIST_DIR}/permissionshandler.cpp
)
target_link_libraries(orvanta_host PUBLIC Qt6::Multimedia)
