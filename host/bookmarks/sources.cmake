target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bookmarkrecord.h ${CMAKE_CURRENT_LIST_DIR}/bookmarkrecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filepicker.h ${CMAKE_CURRENT_LIST_DIR}/filepicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bookmarkshandler.h ${CMAKE_CURRENT_LIST_DIR}/bookmarkshandler.cpp
)
