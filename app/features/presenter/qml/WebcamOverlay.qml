// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter
import Orvanta.Core

// The webcam bubble: the size selector (on hover, while offered), the camera circle with
// its live dot, and the presenter's name and title. Its box is the circle and the labels;
// the selector floats above it.
Item {
    id: webcam
    objectName: "webcamOverlay"
    property real baseDiameter: 168
    property real sizeScale: 2.0
    property bool sizeSelectorOffered: true
    property var steps: []
    property real selectedStep: 2.0
    /// There is room above the circle for the selector; otherwise it sits just inside it.
    property bool roomAbove: true
    readonly property real diameter: baseDiameter * sizeScale

    signal stepChosen(real scale)

    width: diameter
    height: diameter + 46

    readonly property bool hovered: hover.hovered || selectorHover.hovered

    HoverHandler {
        id: hover
    }

    // The selector and the 10 above the circle, so the pointer keeps the hover on its way up.
    Item {
        anchors.horizontalCenter: frame.horizontalCenter
        y: webcam.roomAbove ? frame.y - height : frame.y + 10
        width: selector.implicitWidth
        height: selector.implicitHeight + 10
        visible: webcam.sizeSelectorOffered && selector.opacity > 0

        HoverHandler {
            id: selectorHover
        }
        ScaleStepSelector {
            id: selector
            objectName: "webcamSizeSelector"
            anchors.top: parent.top
            width: implicitWidth
            height: implicitHeight
            opacity: webcam.hovered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            steps: webcam.steps
            selectedStep: webcam.selectedStep
            onStepChosen: scale => webcam.stepChosen(scale)
        }
    }

    PresenterFrame {
        id: frame
        diameter: webcam.diameter

        CameraFrameBoundary {
            objectName: "smallCameraFrame"
            key: "smallCameraFrameKey"
            anchors.fill: parent

            // Under the camera picture until it shows (and when no camera delivers).
            InitialsCover {
                anchors.fill: parent
                radius: width / 2
                plateRadius: width / 2
                minimumPlate: width
                maximumPlate: width
            }
            WebcamNativeView {
                objectName: "smallCameraView"
                anchors.fill: parent
                round: true
            }
        }
    }

    LiveDot {
        objectName: "liveDot"
        x: frame.x + webcam.diameter - webcam.diameter * 0.15 - width
        y: frame.y + webcam.diameter - webcam.diameter * 0.15 - height
    }

    PresenterIdentityLabels {
        anchors.top: frame.bottom
        anchors.topMargin: 10
        anchors.horizontalCenter: frame.horizontalCenter
    }
}
