target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/filemanagerrevealer.h ${CMAKE_CURRENT_LIST_DIR}/filemanagerrevealer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/finderhandler.h ${CMAKE_CURRENT_LIST_DIR}/finderhandler.cpp
)
target_link_libraries(orvanta_host PUBLIC Qt6::DBus)
