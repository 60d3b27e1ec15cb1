// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// The selected workspace's three tabs, or the empty state when nothing is selected.
Item {
    id: tabs
    readonly property QtObject theme: ThemeScope.theme
    required property SettingsScreenModel screenModel

    WorkspaceSettingsModel {
        id: ws
    }

    ColumnLayout {
        objectName: "noWorkspaceSelected"
        visible: !ws.exists
        anchors.centerIn: parent
        spacing: 16
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: tabs.theme.icon("folder_off")
            font.family: tabs.theme.iconFont.family
            font.pixelSize: 48
            color: tabs.theme.tokens.onSurfaceVariant
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Select a workspace from the left to configure it."
            font.family: "Inter"
            font.pixelSize: 14
            color: tabs.theme.tokens.onSurfaceVariant
        }
        SettingsButton {
            objectName: "emptyAddWorkspace"
            Layout.alignment: Qt.AlignHCenter
            iconName: "add"
            text: "Add workspace"
            onClicked: tabs.screenModel.addWorkspace()
        }
    }

    ColumnLayout {
        visible: ws.exists
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: bar
            objectName: "workspaceTabBar"
            Layout.fillWidth: true
            currentIndex: 0
            background: Rectangle {
                color: "transparent"
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: tabs.theme.tokens.outlineVariant
                }
            }
            Repeater {
                model: ["Workspace", "Appearance", "Recording"]
                delegate: TabButton {
                    required property string modelData
                    required property int index
                    objectName: "tab-" + modelData
                    text: modelData
                    width: implicitWidth + 24
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData
                    font.family: "Inter"
                    font.pixelSize: 14
                    font.weight: 600
                    font.capitalization: Font.MixedCase
                    palette.buttonText: tabs.theme.tokens.onSurfaceVariant
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: bar.currentIndex

            WorkspaceTab { model: ws; screenModel: tabs.screenModel }
            AppearanceTab { model: ws }
            RecordingTab { model: ws }
        }
    }
}
