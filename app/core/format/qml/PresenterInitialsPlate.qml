// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Core

// Stands in for a missing avatar: the presenter's initials on the avatar colour.
Rectangle {
    id: plate
    objectName: "presenterInitialsPlate"
    property var displayName: null
    property real size: 64

    implicitWidth: size
    implicitHeight: size
    color: Theme.tokens.presenterAvatar

    Text {
        objectName: "initialsText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: Format.initials(plate.displayName)
        color: Theme.tokens.presenterName
        font.family: "Manrope"
        font.weight: 700
        font.pixelSize: Math.max(1, 0.32 * plate.size)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.0
    }
}
