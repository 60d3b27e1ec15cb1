// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core
import Orvanta.Workspace

// The settings page: app bar with Save and Cancel, the rail, and the chosen section. It
// draws itself with the saved theme, so only the page below previews unsaved colours.
FocusScope {
    id: screen
    objectName: "settingsScreen"

    SavedTheme { id: savedTheme }
    readonly property QtObject theme: savedTheme
    ThemeScope.theme: savedTheme
    Material.theme: savedTheme.dark ? Material.Dark : Material.Light
    Material.primary: savedTheme.tokens.primary
    Material.accent: savedTheme.tokens.primary
    Material.background: savedTheme.tokens.surfaceContainerHigh
    Material.foreground: savedTheme.tokens.onSurface

    readonly property bool onTop: StackView.status === StackView.Active
    property alias model: settingsModel

    SettingsScreenModel {
        id: settingsModel
        onCloseRequested: {
            if (screen.StackView.view)
                screen.StackView.view.pop()
        }
        onUnsavedChangesAsked: unsavedDialog.open()
        onAddWorkspaceDialogRequested: addDialog.openFresh()
    }

    Connections {
        target: SettingsCommands
        function onDeleteConfirmationRequested(workspaceName, lastWorkspace) {
            deleteDialog.workspaceName = workspaceName
            deleteDialog.lastWorkspace = lastWorkspace
            deleteDialog.open()
        }
    }

    StackView.onActivated: screen.forceActiveFocus()
    Component.onCompleted: screen.forceActiveFocus()

    Shortcut {
        sequences: [StandardKey.Save]
        enabled: screen.onTop
        context: Qt.WindowShortcut
        onActivated: settingsModel.save()
    }
    Shortcut {
        sequences: ["Escape", StandardKey.Back]
        enabled: screen.onTop
        context: Qt.WindowShortcut
        onActivated: settingsModel.cancel()
    }

    Rectangle {
        anchors.fill: parent
        color: screen.theme.tokens.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // App bar.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: screen.theme.tokens.surfaceContainer
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: screen.theme.tokens.outlineVariant
            }
            ToolButton {
                objectName: "settingsBack"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Back"
                ToolTip.visible: hovered
                ToolTip.text: "Back"
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: screen.theme.icon("arrow_back")
                    font.family: screen.theme.iconFont.family
                    font.pixelSize: 22
                    color: screen.theme.tokens.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: settingsModel.cancel()
            }
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "Settings"
                font.family: screen.theme.text.titleLarge.font.family
                font.pixelSize: 18
                font.weight: 700
                color: screen.theme.tokens.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SettingsButton {
                    objectName: "settingsCancel"
                    kind: "text"
                    text: "Cancel"
                    enabled: !settingsModel.saving
                    onClicked: settingsModel.cancel()
                }
                SettingsButton {
                    objectName: "settingsSave"
                    kind: "filled"
                    text: "Save"
                    enabled: settingsModel.canSave
                    busy: settingsModel.saving
                    onClicked: settingsModel.save()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            SettingsRail {
                Layout.preferredWidth: 240
                Layout.fillHeight: true
                model: settingsModel
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: screen.theme.tokens.outlineVariant
            }
            Loader {
                id: sectionLoader
                objectName: "settingsSection"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: {
                    switch (settingsModel.section) {
                    case "presenter": return presenterSection
                    case "permissions": return permissionsSection
                    case "shortcuts": return shortcutsSection
                    case "about": return aboutSection
                    }
                    return workspaceSection
                }
            }
        }
    }

    Component {
        id: workspaceSection
        WorkspaceTabs { screenModel: settingsModel }
    }
    Component {
        id: presenterSection
        PresenterSection {}
    }
    Component {
        id: permissionsSection
        PermissionsSection {}
    }
    Component {
        id: shortcutsSection
        ShortcutsSection {}
    }
    Component {
        id: aboutSection
        AboutSection {}
    }

    QuestionDialog {
        id: unsavedDialog
        objectName: "unsavedChangesDialog"
        title: "Unsaved changes"
        text: "You have unsaved changes. Discard them?"
        keepText: "Keep editing"
        confirmText: "Discard"
        onAnswered: confirmed => settingsModel.answerUnsavedChanges(confirmed)
    }

    NameTypeConfirmationDialog {
        id: deleteDialog
        objectName: "deleteWorkspaceDialog"
        anchors.centerIn: Overlay.overlay
        onAnswered: confirmed => SettingsCommands.answerDeleteConfirmation(confirmed)
    }

    AddWorkspaceDialog {
        id: addDialog
    }
}
