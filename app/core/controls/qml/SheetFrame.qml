// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Core

// The frame of the app's sheets: a modal surface with its title on top, closed by Escape
// and never by a click outside.
Dialog {
    id: sheet
    property string titleName
    property int titleBottomPadding: 8
    property int cornerRadius: 16

    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 24
    topPadding: 8

    background: Rectangle {
        radius: sheet.cornerRadius
        color: Theme.tokens.surface
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.tokens.outlineVariant
    }

    header: Text {
        objectName: sheet.titleName
        textFormat: Text.PlainText
        text: sheet.title
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        bottomPadding: sheet.titleBottomPadding
        font: Theme.text.titleLarge.font
        color: Theme.tokens.onSurface
        elide: Text.ElideRight
    }
}
