// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Chrome
import Orvanta.Core

// One control bar button: a 28 px icon in a 48 × 48 hit area with a tooltip. `content` is
// a {icon, tooltip, colorToken} map from ControlBarModel.
ToolButton {
    id: button
    property var content: ({})

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.NoFocus
    contentItem: Text {
        textFormat: Text.PlainText
        text: Theme.icon(button.content.icon || "")
        font.family: Theme.iconFont.family
        font.pixelSize: 28
        color: Theme.tokens[button.content.colorToken] || Theme.tokens.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: width / 2
        readonly property color ink: Theme.tokens.onSurface
        color: Qt.rgba(ink.r, ink.g, ink.b, button.down ? 0.12 : button.hovered ? 0.06 : 0)
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    ToolTip.visible: hovered && (content.tooltip || "").length > 0
    ToolTip.text: content.tooltip || ""
    ToolTip.delay: 500
}
