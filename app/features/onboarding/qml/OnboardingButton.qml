// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta.App

// A button of the flow: "filled", "tonal", "outlined" or "text". Enter and Return press
// it like Space does, so the flow can be completed from the keyboard.
Button {
    id: button
    property string kind: "filled"
    property string iconName: ""
    property bool busy: false

    focusPolicy: Qt.StrongFocus
    highlighted: kind === "filled"
    flat: kind === "text" || kind === "outlined"
    Material.background: kind === "tonal" ? Theme.tokens.primaryContainer : undefined
    Material.foreground: kind === "tonal" ? Theme.tokens.onPrimaryContainer
                         : (kind === "filled" ? Theme.tokens.onPrimary : Theme.tokens.primary)
    font.family: "Inter"
    font.weight: Font.DemiBold
    Accessible.name: text

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Row {
        spacing: 8
        BusyIndicator {
            visible: button.busy
            running: button.busy
            width: 18; height: 18
            anchors.verticalCenter: parent.verticalCenter
            Material.accent: button.Material.foreground
        }
        Text {
            visible: !button.busy && button.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: Onboarding.glyph(button.iconName)
            font.family: Theme.iconFont.family
            font.pixelSize: 18
            color: button.Material.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.enabled ? button.Material.foreground : Theme.tokens.onSurfaceVariant
            opacity: button.enabled ? 1 : 0.6
        }
    }

    Rectangle {
        visible: button.kind === "outlined"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.tokens.outline !== undefined ? Theme.tokens.outline : Theme.tokens.outlineVariant
    }
}
