// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Core

// The frame of the app's questions and small forms: a raised rounded surface under a bold
// title.
Dialog {
    id: dialog
    readonly property QtObject theme: ThemeScope.theme

    modal: true

    background: Rectangle {
        radius: 16
        color: dialog.theme.tokens.surfaceContainerHigh
    }
    header: Text {
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        text: dialog.title
        font.family: dialog.theme.text.titleLarge.font.family
        font.pixelSize: 20
        font.weight: 700
        color: dialog.theme.tokens.onSurface
    }
}
