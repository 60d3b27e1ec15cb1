target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg.h
    ${CMAKE_CURRENT_LIST_DIR}/durablefile.h
    ${CMAKE_CURRENT_LIST_DIR}/durablefile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textcue.h
    ${CMAKE_CURRENT_LIST_DIR}/mp4finish.h
    ${CMAKE_CURRENT_LIST_DIR}/mp4finish.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mediawriter.h ${CMAKE_CURRENT_LIST_DIR}/mediawriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audiofilewriter.h ${CMAKE_CURRENT_LIST_DIR}/audiofilewriter.cpp)
