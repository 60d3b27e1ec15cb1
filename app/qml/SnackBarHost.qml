// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.App

// The window's snack bar: on the root page above the navigator, so a snack bar outlives the
// page that raised it. Shows the notice queue's current snack bar.
Item {
    id: host
    objectName: "snackBarHost"
    anchors.fill: parent
    z: 1000

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Notices.snackBarShown ? 24 : -height
        width: Math.min(560, host.width - 48)
        height: label.implicitHeight + 28
        radius: 8
        visible: opacity > 0
        opacity: Notices.snackBarShown ? 1 : 0
        color: Notices.snackBarIsError ? Theme.tokens.recording : Theme.tokens.onSurface
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Behavior on opacity { NumberAnimation { duration: 150 } }
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

        Text {
            id: label
            objectName: "snackBarText"
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 14
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            // Keep the last text while fading out.
            text: Notices.snackBarShown ? Notices.snackBarText : text
            font: Theme.text.bodyMedium.font
            color: Notices.snackBarIsError ? "white" : Theme.tokens.surface
        }
        TapHandler {
            onTapped: Notices.dismissSnackBar()
        }
    }
}
