// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// One slot in the open sidebar: drag handle, number, title, type chip, reload button for
// URL slots, more-actions button on hover, active bar. A tap selects; right click, the
// menu key or the more button open the menu; Alt+Up/Down move the tile.
AbstractButton {
    id: tile
    objectName: "slotTile-" + slotId

    property string slotId
    property string title
    property string typeChip
    property int number: 0
    property bool active: false
    property bool locked: false
    property bool isUrl: false
    property bool canDelete: true

    signal selectRequested()
    signal dragStarted(real sceneY)
    signal dragMoved(real sceneY)
    signal dragEnded(real sceneY)
    signal moveRequested(int delta)
    signal editRequested()
    signal duplicateRequested()
    signal deleteRequested()


    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(44, content.implicitHeight + 16) + 2
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: number + ". " + title
    Accessible.role: Accessible.Button
    onClicked: selectRequested()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            menu.popup(tile, 12, tile.height - 2)
            event.accepted = true
        } else if ((event.modifiers & Qt.AltModifier) && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            tile.moveRequested(event.key === Qt.Key_Up ? -1 : 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            tile.selectRequested()
            event.accepted = true
        }
    }

    background: Item {
        Rectangle {
            objectName: "slotTileBackground"
            anchors.fill: parent
            anchors.bottomMargin: 2
            radius: 8
            color: tile.active ? Theme.tint(Theme.tokens.primary, 0.10)
                 : (tile.hovered || tile.visualFocus) ? Theme.tokens.surfaceContainerHigh
                 : Theme.tint(Theme.tokens.surfaceContainerHigh, 0)
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        Rectangle {
            objectName: "slotTileActiveBar"
            visible: tile.active
            width: 3
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 6
            color: Theme.tokens.primary
        }
    }

    contentItem: Item {
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -1
            leftPadding: 8
            spacing: 8

            // 2 × 4 dots; drags the tile, or shows that it cannot move.
            Item {
                id: handle
                objectName: "slotTileHandle"
                width: 8
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                opacity: tile.locked ? 0.25 : 0.40
                Repeater {
                    model: 8
                    Rectangle {
                        x: (index % 2 === 0 ? 1 : 5) - 1
                        y: 1 + Math.floor(index / 2) * handle.height / 3 - 1
                        width: 2
                        height: 2
                        radius: 1
                        color: Theme.tokens.onSurfaceVariant
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: tile.locked ? Qt.ForbiddenCursor : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
                    enabled: true
                    preventStealing: true
                    onPressed: (mouse) => { if (!tile.locked) tile.dragStarted(mapToItem(null, mouse.x, mouse.y).y) }
                    onPositionChanged: (mouse) => { if (!tile.locked && pressed) tile.dragMoved(mapToItem(null, mouse.x, mouse.y).y) }
                    onReleased: (mouse) => { if (!tile.locked) tile.dragEnded(mapToItem(null, mouse.x, mouse.y).y) }
                }
            }

            NumberBadge {
                anchors.verticalCenter: parent.verticalCenter
                number: tile.number
                active: tile.active
            }

            Text {
                objectName: "slotTileTitle"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - x - trailing.width - 8
                text: tile.title
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.family: Theme.text.labelLarge.font.family
                font.pixelSize: 13
                font.weight: tile.active ? 600 : 500
                color: tile.active ? Theme.tokens.onSurface : Theme.tokens.onSurfaceVariant
            }

            Row {
                id: trailing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Rectangle {
                    objectName: "slotTileTypeChip"
                    anchors.verticalCenter: parent.verticalCenter
                    width: chip.implicitWidth + 8
                    height: chip.implicitHeight + 2
                    radius: 3
                    color: tile.active ? Theme.tint(Theme.tokens.primary, 0.15) : Theme.tokens.surfaceContainerHigh
                    Text {
                        id: chip
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: tile.typeChip
                        font.family: "JetBrains Mono"
                        font.pointSize: 8.5 * 0.75
                        font.weight: 500
                        lineHeight: 1.4
                        color: tile.active ? Theme.tokens.primary : Theme.tokens.onSurfaceVariant
                    }
                }
                UrlReloadButton {
                    visible: tile.isUrl
                    anchors.verticalCenter: parent.verticalCenter
                    slotId: tile.slotId
                }
                AbstractButton {
                    id: more
                    objectName: "slotTileMore"
                    width: 24
                    height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: tile.hovered || tile.visualFocus ? 1 : 0
                    enabled: tile.hovered
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.name: SidebarTexts.moreActions
                    ToolTip.visible: hovered
                    ToolTip.text: SidebarTexts.moreActions
                    ToolTip.delay: 500
                    background: Rectangle {
                        radius: 6
                        color: more.hovered ? Theme.tokens.surfaceContainerHighest : "transparent"
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: Theme.icon("more_vert")
                        font.family: Theme.iconFont.family
                        font.pixelSize: 16
                        color: Theme.tokens.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: menu.popup(more, 0, more.height)
                }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(tile, point.position.x, point.position.y)
    }

    Menu {
        id: menu
        objectName: "slotTileMenu"
        MenuItem {
            objectName: "slotMenuEdit"
            text: SidebarTexts.edit
            height: 48
            onTriggered: tile.editRequested()
        }
        MenuItem {
            objectName: "slotMenuDuplicate"
            text: SidebarTexts.duplicate
            height: 48
            onTriggered: tile.duplicateRequested()
        }
        MenuItem {
            id: deleteItem
            objectName: "slotMenuDelete"
            text: SidebarTexts.deleteItem
            height: 48
            enabled: tile.canDelete
            hoverEnabled: true
            onTriggered: tile.deleteRequested()
            // A disabled item takes no hover: a handler sees the pointer anyway.
            HoverHandler { id: deleteHover }
            ToolTip.visible: !tile.canDelete && deleteHover.hovered
            ToolTip.text: SidebarTexts.lastSlotTooltip
        }
    }
}
