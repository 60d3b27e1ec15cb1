// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Hides its child while a recording runs or is paused; the child keeps its place.
Item {
    id: gate
    /// True while recording or paused.
    property bool gated: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: gate.gated ? 0 : 1
        enabled: !gate.gated
    }
}
