// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Onboarding
import Orvanta.Core

// A button of the flow: "filled", "tonal", "outlined" or "text". Enter and Return press
// it like Space does, so the flow can be completed from the keyboard.
Button {
    id: button
    property string kind: "filled"
    property string iconName: ""
    property bool busy: false

    focusPolicy: Qt.StrongFocus
    font.family: "Inter"
    font.weight: Font.DemiBold
    font.pixelSize: 14
    font.capitalization: Font.MixedCase
    Accessible.name: text
    leftPadding: kind === "text" ? 12 : 20
    rightPadding: kind === "text" ? 12 : 20

    readonly property color foreground: !enabled ? Theme.tokens.onSurfaceVariant
        : kind === "filled" ? Theme.tokens.onPrimary
        : kind === "tonal" ? Theme.tokens.onPrimaryContainer
        : Theme.tokens.primary

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Row {
        spacing: 8
        BusyIndicator {
            visible: button.busy
            running: button.busy
            width: 18; height: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            visible: !button.busy && button.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: Onboarding.glyph(button.iconName)
            font.family: Theme.iconFont.family
            font.pixelSize: 18
            color: button.foreground
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.enabled ? button.foreground : Theme.tokens.onSurfaceVariant
            opacity: button.enabled ? 1 : 0.6
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: button.kind === "filled" ? (button.enabled ? Theme.tokens.primary : Theme.tokens.surfaceContainerHighest)
             : button.kind === "tonal" ? Theme.tokens.primaryContainer
             : "transparent"
        border.width: button.kind === "outlined" ? 1 : 0
        border.color: Theme.tokens.outline

        // Hover, press and keyboard focus: a veil of the text colour, and a ring for focus.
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
            border.color: Theme.tokens.primary
        }
    }
}
