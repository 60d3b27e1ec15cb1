// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls

// Root page of the window.
Rectangle {
    id: root
    objectName: "orvantaRoot"
    color: "#F7F7F5"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvanta"
            font.family: "Manrope"
            font.pixelSize: 44
            font.weight: Font.Bold
            color: "#1B1B1F"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Present and record with confidence."
            font.family: "Inter"
            font.pixelSize: 16
            color: "#5B5E66"
        }
    }
}
