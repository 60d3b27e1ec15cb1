// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.App

// A section title in small capitals with an optional add button at its right.
Item {
    id: header
    property string title
    property bool showsAdd: true
    property string addName: SidebarTexts.addSlot
    property bool addEnabled: true
    signal addClicked()

    implicitHeight: 36
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font.family: Theme.text.labelSmall.font.family
        font.pixelSize: Theme.text.labelSmall.font.pixelSize
        font.weight: 700
        font.letterSpacing: 1.5
        color: Theme.tokens.onSurfaceVariant
    }
    ToolButton {
        objectName: "addSlotButton"
        visible: header.showsAdd
        enabled: header.addEnabled
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        Accessible.name: header.addName
        ToolTip.visible: hovered
        ToolTip.text: header.addName
        ToolTip.delay: 500
        contentItem: Text {
            text: Theme.icon("add")
            font.family: Theme.iconFont.family
            font.pixelSize: 20
            color: Theme.tokens.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: header.addClicked()
    }
}
