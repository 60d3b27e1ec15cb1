// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.App

// One menu entry with its key combination on the right; a rule above opens a group.
MenuItem {
    id: item
    required property var modelData
    required property int index
    property int menuIndex: 0

    objectName: "menuItem:" + modelData.label
    text: modelData.label
    enabled: modelData.enabled
    onTriggered: AppMenus.trigger(menuIndex, index)

    contentItem: RowLayout {
        spacing: 24
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: item.text
            font: Theme.text.bodyMedium.font
            color: Theme.colorScheme.onSurface
            opacity: item.enabled ? 1.0 : 0.38
        }
        Label {
            objectName: "shortcutText"
            textFormat: Text.PlainText
            text: item.modelData.shortcut
            visible: text.length > 0
            font: Theme.text.bodySmall.font
            color: Theme.colorScheme.onSurfaceVariant
            opacity: item.enabled ? 1.0 : 0.38
        }
    }

    Rectangle {
        visible: item.modelData.startsGroup
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
