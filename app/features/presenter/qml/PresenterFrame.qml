// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter
import Orvanta.Core

// The framed camera circle; its content fills the inner circle and draws itself round
// (a mask would need shader effects, which the software scene graph does not draw).
Item {
    id: frame
    property real diameter: 168
    default property alias content: inner.data

    width: diameter
    height: diameter

    SoftShadow {
        anchors.fill: circle
        cornerRadius: circle.radius
        blurRadius: 4
        spread: 2
        color: Theme.tint(Theme.tokens.primaryAccent, 0.05)
    }
    SoftShadow {
        anchors.fill: circle
        cornerRadius: circle.radius
        verticalOffset: 8
        blurRadius: 32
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
    }
}
