// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Chrome
import Orvanta.Captions
import Orvanta.Core
import Orvanta.Recording

// The drawer body's column of controls, spaced evenly over its height.
Item {
    id: bar
    objectName: "controlBar"
    required property ControlBarModel controls
    property bool captionsOn: false
    property string captionLanguageLabel: ""
    property string captionTooltip: ""

    signal toggleCaptions()
    signal toggleWebcam()
    signal toggleMicrophone()

    implicitWidth: 72

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property real gap: Math.max(0, (bar.height - childrenHeight()) / (children.length + 1))
        function childrenHeight() {
            let sum = 0
            for (let i = 0; i < children.length; ++i)
                sum += children[i].height
            return sum
        }
        y: gap
        spacing: gap

        ControlButton {
            objectName: "recordButton"
            anchors.horizontalCenter: parent.horizontalCenter
            content: bar.controls.record
            onClicked: bar.controls.toggleRecording()
        }
        // While idle an empty square of the same size keeps the other buttons in place.
        Item {
            objectName: "stopSlot"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            ControlButton {
                objectName: "stopButton"
                anchors.fill: parent
                visible: bar.controls.stop.icon !== undefined
                content: bar.controls.stop
                onClicked: bar.controls.stopRecording()
            }
        }
        CCButton {
            objectName: "captionButton"
            anchors.horizontalCenter: parent.horizontalCenter
            captionsOn: bar.captionsOn
            localeLabel: bar.captionLanguageLabel
            tooltip: bar.captionTooltip
            primaryColor: Theme.tokens.primary
            onSurfaceVariantColor: Theme.tokens.onSurfaceVariant
            onPressed: {
                bar.toggleCaptions()
                bar.controls.buttonUsed()
            }
        }
        ControlButton {
            objectName: "webcamButton"
            anchors.horizontalCenter: parent.horizontalCenter
            content: bar.controls.webcam
            onClicked: {
                bar.toggleWebcam()
                bar.controls.buttonUsed()
            }
        }
        ControlButton {
            objectName: "microphoneButton"
            anchors.horizontalCenter: parent.horizontalCenter
            content: bar.controls.microphone
            onClicked: {
                bar.toggleMicrophone()
                bar.controls.buttonUsed()
            }
        }
        ElapsedTimer {
            objectName: "elapsedTimer"
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
