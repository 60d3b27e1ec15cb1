// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.App

// The configuration could not be loaded; the user repairs config.json and starts again.
Rectangle {
    objectName: "bootError"
    color: Theme.tokens.surface

    Rectangle {
        id: card
        objectName: "bootErrorCard"
        anchors.centerIn: parent
        width: Math.min(400, parent.width)
        height: column.implicitHeight + 64
        radius: 12
        color: Theme.tokens.surfaceContainer
        border.color: Theme.tokens.outlineVariant

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: 32

            Text {
                objectName: "bootErrorIcon"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: Theme.icon("error")
                font.family: Theme.iconFont.family
                font.pixelSize: 48
                color: Theme.tokens.recording
            }
            Item { width: 1; height: 16 }
            Text {
                objectName: "bootErrorTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Shell.bootErrorTitle
                font: Theme.text.titleLarge.font
                color: Theme.text.titleLarge.color
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "bootErrorText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Shell.errorText
                font: Theme.text.bodySmall.font
                color: Theme.tokens.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
