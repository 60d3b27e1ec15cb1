// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// The three system permissions with their status; asks the host each time it is shown.
ScrollView {
    id: page
    objectName: "permissionsSection"
    readonly property QtObject theme: ThemeScope.theme
    contentWidth: availableWidth
    clip: true

    PermissionsSectionModel { id: permissions }

    ColumnLayout {
        x: 48
        y: 32
        width: page.availableWidth - 96
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            SettingsHeading {
                title: "Permissions"
                text: "The app needs these system permissions to record and transcribe. If any are denied, click \"Open System Settings\" to fix them."
            }
            ToolButton {
                objectName: "refreshPermissions"
                Layout.alignment: Qt.AlignTop
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Refresh status"
                ToolTip.visible: hovered
                ToolTip.text: "Refresh status"
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: page.theme.icon("refresh")
                    font.family: page.theme.iconFont.family
                    font.pixelSize: 22
                    color: page.theme.tokens.onSurfaceVariant
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: permissions.refresh()
            }
        }
        BusyIndicator {
            visible: permissions.loading
            running: visible
        }
        Text {
            objectName: "permissionsError"
            textFormat: Text.PlainText
            visible: permissions.errorText.length > 0
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: permissions.errorText
            font.family: "Inter"
            font.pixelSize: 14
            color: page.theme.tokens.recording
        }
        Repeater {
            model: permissions.rows
            delegate: ColumnLayout {
                id: row
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    visible: row.index > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: page.theme.tokens.outlineVariant
                }
                RowLayout {
                    objectName: "permissionRow-" + row.modelData.kind
                    Layout.fillWidth: true
                    spacing: 14
                    Text {
                        textFormat: Text.PlainText
                        text: page.theme.icon(row.modelData.icon)
                        font.family: page.theme.iconFont.family
                        font.pixelSize: 24
                        color: page.theme.tokens.onSurfaceVariant
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            text: row.modelData.title
                            font.family: "Inter"
                            font.pixelSize: 15
                            font.weight: 600
                            color: page.theme.tokens.onSurface
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: row.modelData.description
                            font.family: "Inter"
                            font.pixelSize: 13
                            color: page.theme.tokens.onSurfaceVariant
                        }
                    }
                    SettingsButton {
                        objectName: "openSystemSettings-" + row.modelData.kind
                        visible: !row.modelData.granted
                        kind: "outlined"
                        iconName: "open_in_new"
                        text: "Open System Settings"
                        onClicked: permissions.openSystemSettings(row.modelData.kind)
                    }
                    Rectangle {
                        readonly property color ink: row.modelData.granted ? page.theme.tokens.primary : page.theme.tokens.recording
                        implicitWidth: badge.implicitWidth + 20
                        implicitHeight: 28
                        radius: 14
                        color: page.theme.tint(ink, 0.12)
                        border.width: 1
                        border.color: ink
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.modelData.title + ": " + badgeText.text
                        Row {
                            id: badge
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.theme.icon(row.modelData.granted ? "check_circle" : "cancel")
                                font.family: page.theme.iconFont.family
                                font.pixelSize: 16
                                color: parent.parent.ink
                            }
                            Text {
                                id: badgeText
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.granted ? "Granted" : "Denied"
                                font.family: "Inter"
                                font.pixelSize: 12
                                font.weight: 600
                                color: parent.parent.ink
                            }
                        }
                    }
                }
            }
        }
        Item { Layout.preferredHeight: 32 }
    }
}
