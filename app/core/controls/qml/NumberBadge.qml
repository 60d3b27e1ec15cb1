// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Core

// A slot's position in a small rounded box; primary when active.
Rectangle {
    id: badge
    property int number: 0
    property bool active: false

    implicitWidth: Math.max(16, label.implicitWidth + 8)
    implicitHeight: 16
    radius: 3
    color: active ? ThemeScope.theme.tokens.primary : ThemeScope.theme.tokens.surfaceContainerHigh

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: badge.number
        font.family: "Inter"
        font.pixelSize: 10
        font.weight: 600
        lineHeight: 1
        color: badge.active ? ThemeScope.theme.tokens.onPrimary : ThemeScope.theme.tokens.onSurfaceVariant
    }
}
