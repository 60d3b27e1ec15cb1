// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// A labelled text input of the flow: label (with an optional mark), input, text below.
ColumnLayout {
    id: field
    property string label
    property string mark: ""
    property string helper: ""
    property alias hint: input.placeholderText
    property alias input: input
    property alias text: input.text
    signal accepted()
    /// The user changed the text (not when it is set from the draft).
    signal edited(string text)

    spacing: 6

    Text {
        text: field.label + (field.mark !== "" ? "  " : "")
              + (field.mark !== "" ? "<font color='" + Theme.tokens.onSurfaceVariant + "'>" + field.mark + "</font>" : "")
        textFormat: Text.StyledText
        font: Theme.text.labelLarge.font
        color: Theme.text.labelLarge.color
    }
    TextField {
        id: input
        Layout.fillWidth: true
        selectByMouse: true
        Accessible.name: field.label
        onAccepted: field.accepted()
        onTextEdited: field.edited(text)
    }
    Text {
        textFormat: Text.PlainText
        visible: field.helper !== ""
        text: field.helper
        font: Theme.text.bodySmall.font
        color: Theme.text.bodySmall.color
    }
}
