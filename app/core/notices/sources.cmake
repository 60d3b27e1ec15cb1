target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/noticequeue.h ${CMAKE_CURRENT_LIST_DIR}/noticequeue.cpp
)
