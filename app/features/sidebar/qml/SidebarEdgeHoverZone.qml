// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Sidebar

// A 40-wide strip over the left edge: while the sidebar is hidden, resting there brings it
// out after 200 ms. Otherwise it lets every pointer event through.
Item {
    id: zone
    objectName: "sidebarEdgeHoverZone"
    width: 40
    enabled: SidebarStateStore.state === "hidden"

    HoverHandler {
        id: hover
        enabled: zone.enabled
        onHoveredChanged: hovered ? SidebarStateStore.edgeEntered() : SidebarStateStore.edgeLeft()
    }
    Component.onDestruction: SidebarStateStore.edgeLeft()
}
