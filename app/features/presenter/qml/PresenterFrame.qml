// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvanta.App

// The framed camera circle; its content fills the inner circle, clipped to it.
Item {
    id: frame
    property real diameter: 168
    default property alias content: inner.data

    width: diameter
    height: diameter

    RectangularGlow {
        anchors.fill: circle
        glowRadius: 4
        spread: 1
        cornerRadius: circle.radius + 4
        color: Theme.tint(Theme.tokens.primaryAccent, 0.05)
    }
    DropShadow {
        anchors.fill: circle
        source: circle
        verticalOffset: 8
        radius: 32
        samples: 33
        color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        id: circle
        anchors.fill: parent
        radius: width / 2
        color: Theme.tokens.surface
        border.width: 2
        border.color: Theme.tint(Theme.tokens.primaryAccent, 0.2)
    }
    Item {
        id: inner
        objectName: "presenterFrameInner"
        anchors.fill: parent
        anchors.margins: 4
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: inner.width
                height: inner.height
                radius: width / 2
            }
        }
    }
}
