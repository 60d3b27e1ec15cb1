target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/noticequeue.h ${CMAKE_CURRENT_LIST_DIR}/noticequeue.cpp
)
