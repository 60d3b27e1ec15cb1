target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ffmpeg.h
    ${CMAKE_CURRENT_LIST_DIR}/durablefile.h
    ${CMAKE_CURRENT_LIST_DIR}/durablefile.cpp)
