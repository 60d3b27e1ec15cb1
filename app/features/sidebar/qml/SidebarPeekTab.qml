// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// The thin pill at the left edge of the hidden sidebar; pulses in the recording colour.
AbstractButton {
    id: tab
    objectName: "sidebarPeekTab"
    property real t: 0

    width: 6
    height: 64
    focusPolicy: Qt.NoFocus
    Accessible.name: SidebarTexts.showSidebar
    onClicked: SidebarStateStore.peek()

    background: Rectangle {
        radius: 3
        color: SidebarStateStore.recording
            ? Qt.rgba(Theme.tokens.recording.r, Theme.tokens.recording.g, Theme.tokens.recording.b,
                      SidebarStateStore.pulseOpacity(tab.t))
            : Qt.rgba(Theme.tokens.primary.r, Theme.tokens.primary.g, Theme.tokens.primary.b, 0.5)
    }
    contentItem: Item {}
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    NumberAnimation on t {
        running: SidebarStateStore.recording && tab.visible
        from: 0
        to: 1
        duration: 2400
        loops: Animation.Infinite
        onRunningChanged: if (!running) tab.t = 0
    }
}
