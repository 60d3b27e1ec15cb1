// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// A text input bound to the working copy: shows value, reports each keystroke untrimmed,
// and takes the value over (caret at the end) when it changes from elsewhere.
ColumnLayout {
    id: field
    readonly property QtObject theme: ThemeScope.theme
    property string label
    property string helper
    property string value
    property string error
    property alias input: input
    signal edited(string text)

    spacing: 4
    Layout.fillWidth: true

    onValueChanged: {
        if (input.text !== value) {
            input.text = value
            input.cursorPosition = input.text.length
        }
    }

    Text {
        textFormat: Text.PlainText
        text: field.label
        font.family: field.theme.text.labelLarge.font.family
        font.pixelSize: 13
        font.weight: 600
        color: field.theme.tokens.onSurface
    }
    TextField {
        id: input
        Layout.fillWidth: true
        Layout.maximumWidth: 520
        text: field.value
        selectByMouse: true
        Accessible.name: field.label
        Accessible.description: field.error.length > 0 ? field.error : field.helper
        color: field.theme.tokens.onSurface
        Material.accent: field.error.length > 0 ? field.theme.tokens.recording : field.theme.tokens.primary
        onTextEdited: field.edited(text)
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: field.error.length > 0 ? field.error : field.helper
        font.family: field.theme.text.bodySmall.font.family
        font.pixelSize: 12
        color: field.error.length > 0 ? field.theme.tokens.recording : field.theme.tokens.onSurfaceVariant
    }
}
