// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the presenter screen in the caption UI test: a stage with the subtitle
// layer and a control bar with the caption button, wired as the screen will wire them.
import QtQuick
import Orvanta.App

Rectangle {
    width: 1280
    height: 800
    color: "#F7F7F5"

    CaptionController {
        id: captions
        objectName: "captionController"
    }

    Rectangle {
        id: stage
        objectName: "stage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        color: "white"

        Text {
            anchors.centerIn: parent
            text: "Quarterly review"
            font.family: "Manrope"
            font.pixelSize: 40
            color: "#1B1B1F"
        }

        CCSubtitle {
            z: 10
            visible: captions.captionsOn
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 120
            width: parent.width - 2 * 48
            currentChunk: captions.currentChunk
            previousChunk: captions.previousChunk
        }
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        color: "#ECEDF1"

        CCButton {
            anchors.centerIn: parent
            captionsOn: captions.captionsOn
            localeLabel: captions.localeLabel
            tooltip: captions.tooltip
            onPressed: captions.toggle()
        }
    }
}
