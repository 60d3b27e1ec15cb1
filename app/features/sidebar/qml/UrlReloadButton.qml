// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// Reload of a URL slot: refresh icon, a spinner while loading, an error icon after a failure.
AbstractButton {
    id: button
    objectName: "urlReloadButton"
    property alias slotId: reloadState.slotId

    width: 24
    height: 24
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    enabled: reloadState.enabled
    Accessible.name: reloadState.tooltip
    ToolTip.visible: hovered
    ToolTip.text: reloadState.tooltip
    ToolTip.delay: 500
    onClicked: reloadState.reload()

    UrlReloadButtonState { id: reloadState }

    background: Rectangle {
        radius: 6
        color: button.hovered ? Theme.tokens.surfaceContainerHighest : "transparent"
    }
    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: reloadState.status !== "loading"
            text: Theme.icon(reloadState.status === "error" ? "error" : "refresh")
            font.family: Theme.iconFont.family
            font.pixelSize: 16
            color: reloadState.status === "error" ? Theme.tokens.error : Theme.tokens.onSurfaceVariant
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: reloadState.status === "loading"
            running: visible
            width: 14
            height: 14
            padding: 0
        }
    }
}
