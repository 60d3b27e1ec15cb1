// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Stage
import Orvanta.Core

// The stage without an active slot.
Rectangle {
    id: empty
    objectName: "emptyStage"

    property string title
    property string body

    color: Theme.tokens.surface

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 480)
        spacing: 12

        Text {
            objectName: "emptyStageIcon"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Theme.icon("slideshow")
            font.family: Theme.iconFont.family
            font.pixelSize: 64
            color: Qt.rgba(Theme.tokens.onSurfaceVariant.r, Theme.tokens.onSurfaceVariant.g,
                           Theme.tokens.onSurfaceVariant.b, 0.4)
        }
        Text {
            objectName: "emptyStageTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            font: Theme.text.headlineMedium.font
            color: Theme.text.headlineMedium.color
        }
        Text {
            objectName: "emptyStageBody"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.body
            font: Theme.text.bodyLarge.font
            color: Theme.text.bodyLarge.color
        }
    }
}
