// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvanta.App

// The live dot on the camera circle.
Item {
    width: 14
    height: 14

    RectangularGlow {
        anchors.fill: dot
        glowRadius: 6
        spread: 0.2
        cornerRadius: 7 + glowRadius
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
