// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Chrome

// Fades its content to a ghost while a recording runs, unless the pointer is over it.
Item {
    id: ghost
    required property ControlBarModel controls
    readonly property bool hovered: hover.hovered
    default property alias content: holder.data

    opacity: controls.ghostOpacity(controls.recordingOrPaused, hover.hovered)
    Behavior on opacity {
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }

    HoverHandler { id: hover }
    Item {
        id: holder
        anchors.fill: parent
    }
}
