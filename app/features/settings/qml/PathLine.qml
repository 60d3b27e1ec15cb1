// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// A framed one-line path in the monospaced family.
Rectangle {
    id: line
    readonly property QtObject theme: ThemeScope.theme
    property string text
    property color textColor: theme.tokens.onSurface

    Layout.fillWidth: true
    implicitHeight: 36
    radius: 8
    color: theme.tokens.surfaceContainer
    border.width: 1
    border.color: theme.tokens.outline
    Text {
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        verticalAlignment: Text.AlignVCenter
        text: line.text
        elide: Text.ElideMiddle
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        color: line.textColor
        Accessible.name: text
    }
}
