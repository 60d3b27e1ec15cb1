# SPDX-License-Identifier: GPL-3.0-or-later
# Controls several features share: the sheets' and dialogs' frames and buttons, the rails'
# tiles, section headers and number badges.
list(APPEND ORVANTA_QML_FILES
    core/controls/qml/NumberBadge.qml
    core/controls/qml/DialogFrame.qml
    core/controls/qml/SheetButton.qml
    core/controls/qml/SheetFrame.qml
    core/controls/qml/SidebarListTile.qml
    core/controls/qml/SidebarSectionHeader.qml
)
