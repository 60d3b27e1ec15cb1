find_package(PkgConfig REQUIRED)
pkg_check_modules(AUDIO_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswresample)
target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mediatime.h ${CMAKE_CURRENT_LIST_DIR}/mediatime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/samplebuffer.h
    ${CMAKE_CURRENT_LIST_DIR}/audiotrackinput.h
    ${CMAKE_CURRENT_LIST_DIR}/audiosamplerules.h ${CMAKE_CURRENT_LIST_DIR}/audiosamplerules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aacencoder.h ${CMAKE_CURRENT_LIST_DIR}/aacencoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/encodedaudioinput.h ${CMAKE_CURRENT_LIST_DIR}/encodedaudioinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/m4asidecar.h ${CMAKE_CURRENT_LIST_DIR}/m4asidecar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/microphonesource.h
    ${CMAKE_CURRENT_LIST_DIR}/clockcorrector.h ${CMAKE_CURRENT_LIST_DIR}/clockcorrector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recordermicrophone.h ${CMAKE_CURRENT_LIST_DIR}/recordermicrophone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recorderaudio.h ${CMAKE_CURRENT_LIST_DIR}/recorderaudio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/silencewatch.h ${CMAKE_CURRENT_LIST_DIR}/silencewatch.cpp
)
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(orvanta_host PRIVATE PkgConfig::AUDIO_FFMPEG PUBLIC Qt6::Multimedia)
