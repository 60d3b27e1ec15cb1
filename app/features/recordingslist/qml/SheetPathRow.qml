// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.RecordingsList
import Orvanta.Core

// One file of the recording: its label, the selectable path and a button that shows the
// file in the file manager.
ColumnLayout {
    id: row
    property string label
    property string path
    property string revealTip
    signal revealRequested()

    spacing: 2
    Layout.fillWidth: true

    Text {
        textFormat: Text.PlainText
        text: row.label
        font: Theme.text.labelMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        TextEdit {
            objectName: "pathText"
            textFormat: TextEdit.PlainText
            Layout.fillWidth: true
            text: row.path
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            wrapMode: TextEdit.WrapAnywhere
            font.family: "JetBrains Mono"
            font.pixelSize: 12
            color: Theme.tokens.onSurface
            selectionColor: Theme.tokens.primaryContainer
            selectedTextColor: Theme.tokens.onPrimaryContainer
            Accessible.name: row.label
        }
        FolderButton {
            tip: row.revealTip
            onClicked: row.revealRequested()
        }
    }
}
