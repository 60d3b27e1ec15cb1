// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Chrome
import Orvanta.Core

// The small pill at the right edge that hints at the closed drawer.
Rectangle {
    id: tab
    objectName: "chromePeekTab"
    property bool recording: false

    width: 6
    height: 64
    radius: 3
    visible: !ChromeDrawerNotifier.isOpen
    readonly property color base: recording ? Theme.tokens.recording : Theme.tokens.primary
    color: Qt.rgba(base.r, base.g, base.b, recording ? 0.7 : 0.5)

    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        cursorShape: Qt.PointingHandCursor
        onClicked: ChromeDrawerNotifier.openOnHover()
    }
}
