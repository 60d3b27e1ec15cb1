// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter

// A short flash over the stage on every full-stage change: the captured camera picture,
// or the presenter's initials when none was captured. Takes no pointer input.
Item {
    id: transition
    objectName: "fullstageTransition"
    enabled: false

    Connections {
        target: WebcamFullstage
        function onChanged() { flash.restart() }
    }

    Item {
        id: content
        objectName: "fullstageTransitionContent"
        anchors.fill: parent
        opacity: 0
        visible: opacity > 0

        // CapturedFrameCover.
        CapturedFrameView {
            objectName: "capturedFrameCover"
            anchors.fill: parent
            visible: LastCameraFrame.hasFrame
        }
        InitialsCover {
            anchors.fill: parent
            visible: !LastCameraFrame.hasFrame
        }
    }

    SequentialAnimation {
        id: flash
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 260 }
        PauseAnimation { duration: 240 }
        NumberAnimation { target: content; property: "opacity"; to: 0; duration: 260 }
        ScriptAction { script: LastCameraFrame.clear() }
    }
}
