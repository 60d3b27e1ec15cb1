find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mp4audiooutput.h ${CMAKE_CURRENT_LIST_DIR}/mp4audiooutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/videoencoder.h ${CMAKE_CURRENT_LIST_DIR}/videoencoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recordingfiles.h ${CMAKE_CURRENT_LIST_DIR}/recordingfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recordererror.h
    ${CMAKE_CURRENT_LIST_DIR}/cameracomposer.h ${CMAKE_CURRENT_LIST_DIR}/cameracomposer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cameraviews.h ${CMAKE_CURRENT_LIST_DIR}/cameraviews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/framepacer.h ${CMAKE_CURRENT_LIST_DIR}/framepacer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recordingsession.h ${CMAKE_CURRENT_LIST_DIR}/recordingsession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chapters.h ${CMAKE_CURRENT_LIST_DIR}/chapters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/diskforecast.h ${CMAKE_CURRENT_LIST_DIR}/diskforecast.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transcriptwriter.h ${CMAKE_CURRENT_LIST_DIR}/transcriptwriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowcapture.h ${CMAKE_CURRENT_LIST_DIR}/windowcapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowrecorder.h ${CMAKE_CURRENT_LIST_DIR}/windowrecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recorderhandler.h ${CMAKE_CURRENT_LIST_DIR}/recorderhandler.cpp
)
target_link_libraries(orvanta_host PRIVATE PkgConfig::FFMPEG)
