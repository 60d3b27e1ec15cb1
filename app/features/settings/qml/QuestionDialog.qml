// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// A modal question with a quiet and a filled answer. Any other way of closing it answers
// false.
DialogFrame {
    id: dialog
    property string text
    property string keepText: "Cancel"
    property string confirmText: "OK"
    signal answered(bool confirmed)

    property bool _answered: false
    width: 440
    anchors.centerIn: Overlay.overlay
    onAboutToShow: _answered = false
    onOpened: keepButton.forceActiveFocus()
    onClosed: if (!_answered) answered(false)

    function answer(value) {
        _answered = true
        close()
        answered(value)
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: dialog.text
        wrapMode: Text.Wrap
        font.family: "Inter"
        font.pixelSize: 14
        color: dialog.theme.tokens.onSurfaceVariant
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        SettingsButton {
            id: keepButton
            objectName: "questionKeep"
            kind: "text"
            Layout.bottomMargin: 20
            text: dialog.keepText
            onClicked: dialog.answer(false)
        }
        SettingsButton {
            objectName: "questionConfirm"
            kind: "filled"
            text: dialog.confirmText
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog.answer(true)
        }
    }
}
