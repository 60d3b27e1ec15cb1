// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// The settings rail: the workspaces in creation order with their activation indicator,
// then the four global sections.
Rectangle {
    id: rail
    objectName: "settingsRail"
    readonly property QtObject theme: ThemeScope.theme
    required property SettingsScreenModel model

    color: theme.tokens.surfaceContainer

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 8
            y: 16
            width: parent.width - 16
            spacing: 2

            Text {
                textFormat: Text.PlainText
                leftPadding: 12
                bottomPadding: 8
                text: "Settings"
                font.family: rail.theme.text.titleLarge.font.family
                font.pixelSize: 20
                font.weight: 700
                color: rail.theme.tokens.onSurface
            }
            SidebarSectionHeader {
                width: parent.width
                title: "WORKSPACES"
                addName: "Add workspace"
                addObjectName: "addWorkspaceButton"
                onAddClicked: rail.model.addWorkspace()
            }
            Repeater {
                model: rail.model.railRows
                delegate: SidebarListTile {
                    id: row
                    required property var modelData
                    objectName: "workspaceRail-" + modelData.id
                    number: modelData.number
                    label: modelData.label
                    active: modelData.selected
                    Accessible.name: modelData.accessibleName
                    onTapped: rail.model.selectWorkspace(modelData.id)
                    trailing: Component {
                        ToolButton {
                            objectName: "activate-" + row.modelData.id
                            implicitWidth: 28
                            implicitHeight: 28
                            padding: 0
                            focusPolicy: Qt.TabFocus
                            Accessible.name: row.modelData.active ? "Active workspace" : "Activate workspace"
                            ToolTip.visible: hovered
                            ToolTip.text: Accessible.name
                            ToolTip.delay: 500
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: rail.theme.icon(row.modelData.active ? "check_circle" : "radio_button_unchecked")
                                font.family: rail.theme.iconFont.family
                                font.pixelSize: 20
                                color: row.modelData.active ? rail.theme.tokens.primary : rail.theme.tokens.onSurfaceVariant
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: rail.model.activate(row.modelData.id)
                        }
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: rail.theme.tokens.outlineVariant
                anchors.margins: 8
            }
            Item { width: 1; height: 6 }
            Repeater {
                model: [
                    { section: "presenter", label: "Presenter", icon: "person" },
                    { section: "permissions", label: "Permissions", icon: "lock" },
                    { section: "shortcuts", label: "Shortcuts", icon: "keyboard" },
                    { section: "about", label: "About", icon: "info" }
                ]
                delegate: SidebarListTile {
                    required property var modelData
                    objectName: "railSection-" + modelData.section
                    iconName: modelData.icon
                    label: modelData.label
                    active: rail.model.section === modelData.section
                    onTapped: rail.model.setSection(modelData.section)
                }
            }
        }
    }
}
