// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// Every keyboard shortcut: label, key cap with the recording lock, description.
Item {
    id: page
    objectName: "shortcutsSection"
    readonly property QtObject theme: ThemeScope.theme

    ShortcutsSectionModel { id: shortcuts }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 32
        spacing: 16

        SettingsHeading {
            title: "Keyboard shortcuts"
            text: "Every shortcut wired into the app. Items marked with a lock are disabled while a recording is active."
        }
        ListView {
            id: list
            objectName: "shortcutsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: shortcuts.rows
            activeFocusOnTab: true
            keyNavigationEnabled: true
            Accessible.name: "Keyboard shortcuts"
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: list.width
                implicitHeight: 52
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.label + ", " + modelData.keys + (modelData.locked ? ", disabled during recording" : "") + ", " + modelData.description
                Rectangle {
                    anchors.fill: parent
                    visible: list.activeFocus && list.currentIndex === row.index
                    color: page.theme.tokens.surfaceContainerHigh
                    radius: 6
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        text: row.modelData.label
                        elide: Text.ElideRight
                        font.family: "Inter"
                        font.pixelSize: 15
                        font.weight: 600
                        color: page.theme.tokens.onSurface
                    }
                    Row {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: keys.implicitWidth + 14
                            implicitHeight: 26
                            radius: 6
                            color: page.theme.tokens.surfaceContainerHigh
                            border.width: 1
                            border.color: page.theme.tokens.outlineVariant
                            Text {
                                id: keys
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: row.modelData.keys
                                font.family: "Inter"
                                font.pixelSize: 12
                                font.weight: 600
                                color: page.theme.tokens.onSurface
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: row.modelData.locked
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.theme.icon("lock")
                            font.family: page.theme.iconFont.family
                            font.pixelSize: 16
                            color: page.theme.tokens.onSurfaceVariant
                            HoverHandler { id: lockHover }
                            ToolTip.visible: lockHover.hovered
                            ToolTip.text: "Disabled during recording"
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.preferredWidth: 4
                        text: row.modelData.description
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.family: "Inter"
                        font.pixelSize: 13
                        color: page.theme.tokens.onSurfaceVariant
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: page.theme.tokens.outlineVariant
                }
            }
        }
    }
}
