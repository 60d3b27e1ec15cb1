// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Two-line caption box. Fixed colours: it does not follow the theme. The hosting screen
// places it centred at the bottom of the stage (120 px below it, 48 px from the sides).
Rectangle {
    id: subtitle
    objectName: "ccSubtitle"

    property string currentChunk: ""
    property string previousChunk: ""

    implicitHeight: lines.implicitHeight + 2 * 14
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.7)

    Column {
        id: lines
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        Text {
            objectName: "ccPreviousChunk"
            width: parent.width
            visible: subtitle.previousChunk.length > 0
            text: subtitle.previousChunk
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: "Inter"
            font.pixelSize: 18
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            objectName: "ccCurrentChunk"
            width: parent.width
            visible: subtitle.currentChunk.length > 0
            text: subtitle.currentChunk
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: "Inter"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
