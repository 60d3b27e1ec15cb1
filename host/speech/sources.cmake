find_package(PkgConfig REQUIRED)
pkg_check_modules(ORVANTA_POCKETSPHINX REQUIRED pocketsphinx)
# Debian's pocketsphinx.pc names /usr/include/sphinxbase, which does not exist.
set(ORVANTA_POCKETSPHINX_INCLUDES)
foreach(dir IN LISTS ORVANTA_POCKETSPHINX_INCLUDE_DIRS)
    if(EXISTS ${dir})
        list(APPEND ORVANTA_POCKETSPHINX_INCLUDES ${dir})
    endif()
endforeach()
pkg_check_modules(ORVANTA_SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample libavutil)
find_package(Qt6 REQUIRED COMPONENTS Multimedia)

target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/audioinput.h
    ${CMAKE_CURRENT_LIST_DIR}/audioresampler.h ${CMAKE_CURRENT_LIST_DIR}/audioresampler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/microphoneinput.h ${CMAKE_CURRENT_LIST_DIR}/microphoneinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wavfileinput.h ${CMAKE_CURRENT_LIST_DIR}/wavfileinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speechmodel.h ${CMAKE_CURRENT_LIST_DIR}/speechmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/documentmodel.h ${CMAKE_CURRENT_LIST_DIR}/documentmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speechengine.h ${CMAKE_CURRENT_LIST_DIR}/speechengine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pocketsphinxengine.h ${CMAKE_CURRENT_LIST_DIR}/pocketsphinxengine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recognitionworker.h ${CMAKE_CURRENT_LIST_DIR}/recognitionworker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speecherror.h
    ${CMAKE_CURRENT_LIST_DIR}/speechrecognizer.h ${CMAKE_CURRENT_LIST_DIR}/speechrecognizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speechmethodhandler.h ${CMAKE_CURRENT_LIST_DIR}/speechmethodhandler.cpp
)
target_include_directories(orvanta_host PRIVATE ${ORVANTA_POCKETSPHINX_INCLUDES})
target_link_libraries(orvanta_host PUBLIC Qt6::Multimedia ${ORVANTA_POCKETSPHINX_LINK_LIBRARIES}
    PRIVATE PkgConfig::ORVANTA_SWRESAMPLE)
