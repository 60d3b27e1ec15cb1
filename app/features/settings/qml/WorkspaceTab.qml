// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// Name, storage folder and the danger zone of the selected workspace.
ScrollView {
    id: page
    objectName: "workspaceTab"
    readonly property QtObject theme: ThemeScope.theme
    required property WorkspaceSettingsModel model
    required property SettingsScreenModel screenModel

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        x: 24
        y: 24
        width: page.availableWidth - 48
        spacing: 20

        SettingsHeading {
            title: "Workspace"
            text: "Rename this workspace or change its storage folder. Changes apply on Save."
        }
        SettingsField {
            id: nameField
            objectName: "workspaceNameField"
            label: "Workspace name"
            helper: "Shown in the chrome drawer and title bar."
            value: page.model.name
            error: page.model.nameError
            onEdited: text => page.model.setName(text)
        }
        SettingsHeading {
            level: "group"
            title: "Storage folder"
            text: "Where recordings and slot files for this workspace live."
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            PathLine {
                objectName: "storageFolderLine"
                text: page.model.storagePath.length > 0 ? page.model.storagePath : "No folder selected — required"
                textColor: page.model.storagePath.length > 0 ? page.theme.tokens.onSurface : page.theme.tokens.recording
            }
            SettingsButton {
                objectName: "changeStorageFolder"
                kind: "outlined"
                iconName: "folder"
                text: "Change folder…"
                onClicked: page.model.pickStorageFolder()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: page.theme.tokens.outlineVariant }
        SettingsHeading {
            level: "group"
            title: "Danger zone"
            titleColor: page.theme.tokens.recording
            text: "Deletes this workspace, its config, and all saved slots. Recordings on disk are not touched."
        }
        SettingsButton {
            objectName: "deleteSelectedWorkspaceButton"
            iconName: "delete"
            text: "Delete this workspace…"
            accent: page.theme.tokens.recording
            filledText: page.theme.tokens.onSurface
            onClicked: page.screenModel.deleteSelected()
        }
        Item { Layout.preferredHeight: 24 }
    }
}
