// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter
import Orvanta.Core

// The live dot on the camera circle.
Item {
    width: 14
    height: 14

    SoftShadow {
        anchors.fill: dot
        blurRadius: 6
        spread: 1
        cornerRadius: 7
        color: Theme.tint(Theme.tokens.primaryAccent, 0.5)
    }
    Rectangle {
        id: dot
        anchors.fill: parent
        radius: 7
        color: Theme.tokens.primaryAccent
        border.width: 2
        border.color: Theme.tokens.surface
    }
}
