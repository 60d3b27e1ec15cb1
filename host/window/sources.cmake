target_sources(orvanta_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mainwindow.h ${CMAKE_CURRENT_LIST_DIR}/mainwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostchannels.h ${CMAKE_CURRENT_LIST_DIR}/hostchannels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pendinghandler.h ${CMAKE_CURRENT_LIST_DIR}/pendinghandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lifecyclehandler.h ${CMAKE_CURRENT_LIST_DIR}/lifecyclehandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shutdownsignals.h ${CMAKE_CURRENT_LIST_DIR}/shutdownsignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenerenderer.h ${CMAKE_CURRENT_LIST_DIR}/scenerenderer.cpp
)
