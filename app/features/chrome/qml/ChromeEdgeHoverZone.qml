// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Chrome

// A transparent strip over the stage's right edge: resting the pointer there opens the
// drawer. Passive, so the stage below still gets every event; idle while the drawer is out.
Item {
    id: zone
    objectName: "chromeEdgeHoverZone"

    Item {
        objectName: "chromeEdgeStrip"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 40
        HoverHandler {
            enabled: !ChromeDrawerNotifier.isOpen
            onHoveredChanged: hovered ? ChromeDrawerNotifier.edgeEntered() : ChromeDrawerNotifier.edgeLeft()
        }
    }
    Component.onDestruction: ChromeDrawerNotifier.edgeLeft()
}
