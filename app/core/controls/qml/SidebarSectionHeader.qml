// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Core

// A section title in small capitals with an optional add button at its right.
Item {
    id: header
    property string title
    property bool showsAdd: true
    property string addName
    property bool addEnabled: true
    property string addObjectName: "addSlotButton"
    signal addClicked()

    implicitHeight: 36
    Text {
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font.family: ThemeScope.theme.text.labelSmall.font.family
        font.pixelSize: ThemeScope.theme.text.labelSmall.font.pixelSize
        font.weight: 700
        font.letterSpacing: 1.5
        color: ThemeScope.theme.tokens.onSurfaceVariant
    }
    ToolButton {
        objectName: header.addObjectName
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
            textFormat: Text.PlainText
            text: ThemeScope.theme.icon("add")
            font.family: ThemeScope.theme.iconFont.family
            font.pixelSize: 20
            color: ThemeScope.theme.tokens.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: header.addClicked()
    }
}
