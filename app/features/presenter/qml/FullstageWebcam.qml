// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter
import Orvanta.Core

// The camera over the whole stage with the presenter's name chip; takes no pointer input.
Item {
    id: fullstage
    objectName: "fullstageWebcam"

    CameraFrameBoundary {
        objectName: "fullstageCameraFrame"
        key: "fullstageCameraFrameKey"
        anchors.fill: parent

        InitialsCover {
            anchors.fill: parent
        }
        WebcamNativeView {
            objectName: "fullstageCameraView"
            anchors.fill: parent
        }
    }

    // FullstageIdentityChip.
    Rectangle {
        objectName: "fullstageIdentityChip"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        visible: Format.showsIdentity(Identity.presenterDisplayName)
        width: chipText.implicitWidth + 32
        height: chipText.implicitHeight + 20
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.55)

        Column {
            id: chipText
            anchors.centerIn: parent
            spacing: 2

            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: Identity.presenterDisplayName ?? ""
                font.family: Theme.text.titleSmall.font.family
                font.pixelSize: Theme.text.titleSmall.font.pixelSize
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                visible: Format.showsTitle(Identity.presenterTitle)
                text: Identity.presenterTitle ?? ""
                font: Theme.text.labelMedium.font
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
    }
}
