// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// A rail button: the slot's position; tapping selects the slot.
AbstractButton {
    id: button
    objectName: "sidebarRailSlot-" + slotId

    property string slotId
    property string title
    property int number: 0
    property bool active: false


    width: 40
    height: 40
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: SidebarTexts.railButtonName(number, title)
    ToolTip.visible: hovered
    ToolTip.text: title
    ToolTip.delay: 500

    background: Rectangle {
        radius: 8
        color: button.active ? Theme.tint(Theme.tokens.primary, 0.10) : Theme.tokens.surfaceContainerHigh
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.tokens.primary
        Rectangle {
            visible: button.active
            width: 3
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            color: Theme.tokens.primary
        }
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: button.number
        font.family: Theme.text.labelLarge.font.family
        font.pixelSize: 13
        font.weight: button.active ? 600 : 500
        color: button.active ? Theme.tokens.onSurface : Theme.tokens.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
