target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/controlbarcontent.h
    ${CMAKE_CURRENT_LIST_DIR}/domain/controlbarcontent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/chromedrawernotifier.h
    ${CMAKE_CURRENT_LIST_DIR}/application/chromedrawernotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/controlbarmodel.h
    ${CMAKE_CURRENT_LIST_DIR}/application/controlbarmodel.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/chrome/qml/ControlButton.qml
    features/chrome/qml/ControlBar.qml
    features/chrome/qml/GhostableChrome.qml
    features/chrome/qml/ChromeEdgeHoverZone.qml
    features/chrome/qml/ChromePeekTab.qml
    features/chrome/qml/ChromeDrawer.qml
)
