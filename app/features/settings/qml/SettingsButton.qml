// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Settings
import Orvanta.Core

// A settings button: "filled", "outlined" or "text", with an optional icon and busy
// state, in the colours of the page it sits on. Enter and Return press it too.
Button {
    id: button
    readonly property QtObject theme: ThemeScope.theme
    property string kind: "filled"
    property string iconName: ""
    property bool busy: false
    /// Fill of a filled button and text colour of the others; primary unless set.
    property color accent: theme.tokens.primary
    property color filledText: theme.tokens.onPrimary

    focusPolicy: Qt.StrongFocus
    font.family: "Inter"
    font.weight: Font.DemiBold
    font.pixelSize: 13
    font.capitalization: Font.MixedCase
    Accessible.name: text
    leftPadding: kind === "text" ? 10 : 18
    rightPadding: kind === "text" ? 10 : 18

    readonly property color foreground: !enabled ? theme.tokens.onSurfaceVariant
        : kind === "filled" ? filledText : accent

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Row {
        spacing: 6
        BusyIndicator {
            visible: button.busy
            running: button.busy
            width: 16; height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            visible: !button.busy && button.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: button.theme.icon(button.iconName)
            font.family: button.theme.iconFont.family
            font.pixelSize: 18
            color: button.foreground
        }
        Text {
            textFormat: Text.PlainText
            visible: !button.busy
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.foreground
            opacity: button.enabled ? 1 : 0.6
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 36
        radius: height / 2
        color: button.kind === "filled"
            ? (button.enabled ? button.accent : button.theme.tokens.surfaceContainerHighest)
            : (button.hovered || button.visualFocus ? button.theme.tint(button.accent, 0.08) : "transparent")
        border.width: button.kind === "outlined" || button.visualFocus ? 1 : 0
        border.color: button.visualFocus ? button.theme.tokens.primary : button.theme.tokens.outline
    }
}
