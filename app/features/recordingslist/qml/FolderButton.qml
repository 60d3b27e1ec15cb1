// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.RecordingsList
import Orvanta.Core

// A small folder button that shows a file in the file manager; its tooltip is its name.
ToolButton {
    id: button
    property string tip

    focusPolicy: Qt.StrongFocus
    implicitWidth: 36
    implicitHeight: 36
    Accessible.name: tip
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 500
    ToolTip.text: tip
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: ThemeScope.theme.icon("folder_open")
        font.family: ThemeScope.theme.iconFont.family
        font.pixelSize: 20
        color: ThemeScope.theme.tokens.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: width / 2
        color: ThemeScope.theme.tokens.primary
        opacity: button.pressed ? 0.16 : (button.hovered || button.visualFocus) ? 0.08 : 0
        border.width: button.visualFocus ? 2 : 0
        border.color: ThemeScope.theme.tokens.primary
    }
}
