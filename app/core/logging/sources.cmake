target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/taggedlogger.h ${CMAKE_CURRENT_LIST_DIR}/taggedlogger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/logcategories.h ${CMAKE_CURRENT_LIST_DIR}/logcategories.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loghandler.h ${CMAKE_CURRENT_LIST_DIR}/loghandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/logsetup.h ${CMAKE_CURRENT_LIST_DIR}/logsetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotatingfilesink.h ${CMAKE_CURRENT_LIST_DIR}/rotatingfilesink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webconsolelog.h ${CMAKE_CURRENT_LIST_DIR}/webconsolelog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webconsolebridge.h ${CMAKE_CURRENT_LIST_DIR}/webconsolebridge.cpp
)
find_package(spdlog REQUIRED)
target_link_libraries(${ORVANTA_TARGET} PUBLIC spdlog::spdlog)
