target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/sidebarrules.h ${CMAKE_CURRENT_LIST_DIR}/domain/sidebarrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/sidebartexts.h ${CMAKE_CURRENT_LIST_DIR}/domain/sidebartexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/slotform.h ${CMAKE_CURRENT_LIST_DIR}/domain/slotform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/sidebarstatenotifier.h ${CMAKE_CURRENT_LIST_DIR}/application/sidebarstatenotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/sidebarslotsmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/sidebarslotsmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/sidebartextsobject.h ${CMAKE_CURRENT_LIST_DIR}/application/sidebartextsobject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/urlreloadbuttonstate.h ${CMAKE_CURRENT_LIST_DIR}/application/urlreloadbuttonstate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/tocoutlinepanelmodel.h ${CMAKE_CURRENT_LIST_DIR}/application/tocoutlinepanelmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/slotsheetcontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/slotsheetcontroller.cpp
)
list(APPEND ORVANTA_QML_FILES
    features/sidebar/qml/SlotListSidebar.qml
    features/sidebar/qml/SlotTile.qml
    features/sidebar/qml/SlotIconButton.qml
    features/sidebar/qml/SidebarPeekTab.qml
    features/sidebar/qml/SidebarEdgeHoverZone.qml
    features/sidebar/qml/PrivacyBadge.qml
    features/sidebar/qml/UrlReloadButton.qml
    features/sidebar/qml/TocOutlinePanel.qml
    features/sidebar/qml/AddSlotSheet.qml
    features/sidebar/qml/EditSlotSheet.qml
    features/sidebar/qml/SlotSheet.qml
    features/sidebar/qml/SlotFormFields.qml
)
