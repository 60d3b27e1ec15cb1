// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Core

// A button of the sheets and the recordings list: "filled", "outlined" or "text".
// Enter and Return press it like Space does.
Button {
    id: button
    property string kind: "outlined"

    focusPolicy: Qt.StrongFocus
    font.family: "Inter"
    font.weight: Font.DemiBold
    font.pixelSize: 14
    font.capitalization: Font.MixedCase
    Accessible.name: text
    leftPadding: kind === "text" ? 12 : 20
    rightPadding: kind === "text" ? 12 : 20

    readonly property color foreground: !enabled ? ThemeScope.theme.tokens.onSurfaceVariant
        : kind === "filled" ? ThemeScope.theme.tokens.onPrimary
        : ThemeScope.theme.tokens.primary

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.foreground
        opacity: button.enabled ? 1 : 0.6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: button.kind === "filled" ? (button.enabled ? ThemeScope.theme.tokens.primary : ThemeScope.theme.tokens.surfaceContainerHighest)
             : "transparent"
        border.width: button.kind === "outlined" ? 1 : 0
        border.color: button.enabled ? ThemeScope.theme.tokens.outline : ThemeScope.theme.tokens.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.foreground
            opacity: button.pressed ? 0.16 : (button.hovered || button.visualFocus) ? 0.08 : 0
        }
        Rectangle {
            visible: button.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: ThemeScope.theme.tokens.primary
        }
    }
}
