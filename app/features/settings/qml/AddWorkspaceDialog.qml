// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// Adds a workspace: name, optional storage folder and theme preset.
DialogFrame {
    id: dialog
    objectName: "addWorkspaceDialog"
    title: "Add workspace"
    property alias model: model

    width: 420
    anchors.centerIn: Overlay.overlay
    closePolicy: model.submitting ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function openFresh() {
        model.reset()
        nameField.text = ""
        open()
    }

    onOpened: nameField.forceActiveFocus()

    AddWorkspaceDialogModel {
        id: model
        onCreated: dialog.close()
    }


    contentItem: ColumnLayout {
        spacing: 12

        Text {
            textFormat: Text.PlainText
            text: "Name"
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: 600
            color: dialog.theme.tokens.onSurface
        }
        TextField {
            id: nameField
            objectName: "addWorkspaceNameField"
            Layout.fillWidth: true
            selectByMouse: true
            color: dialog.theme.tokens.onSurface
            Accessible.name: "Name"
            Accessible.description: model.nameError
            Material.accent: model.nameError.length > 0 ? dialog.theme.tokens.recording : dialog.theme.tokens.primary
            onTextEdited: model.name = text
            Keys.onReturnPressed: model.submit()
            Keys.onEnterPressed: model.submit()
        }
        Text {
            objectName: "addWorkspaceNameError"
            textFormat: Text.PlainText
            visible: model.nameError.length > 0
            text: model.nameError
            font.family: "Inter"
            font.pixelSize: 12
            color: dialog.theme.tokens.recording
        }
        Text {
            textFormat: Text.PlainText
            text: "Storage folder"
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: 600
            color: dialog.theme.tokens.onSurface
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Optional — defaults to an app-managed folder inside your data folder."
            font.family: "Inter"
            font.pixelSize: 12
            color: dialog.theme.tokens.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SettingsButton {
                objectName: "addWorkspaceChooseFolder"
                kind: "outlined"
                iconName: "folder"
                text: "Choose folder…"
                enabled: !model.submitting
                onClicked: model.chooseFolder()
            }
            Text {
                objectName: "addWorkspaceFolderText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: model.folderText
                elide: Text.ElideMiddle
                font.family: "JetBrains Mono"
                font.pixelSize: 11
                color: dialog.theme.tokens.onSurfaceVariant
            }
        }
        Text {
            textFormat: Text.PlainText
            text: "Theme preset"
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: 600
            color: dialog.theme.tokens.onSurface
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: dialog.model.presets
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool selected: dialog.model.presetKey === modelData.key
                    objectName: "presetChoice-" + modelData.key
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checked: selected
                    implicitHeight: 32
                    implicitWidth: chipText.implicitWidth + 28
                    Keys.onReturnPressed: clicked()
                    onClicked: dialog.model.presetKey = modelData.key
                    background: Rectangle {
                        radius: 8
                        color: chip.selected ? dialog.theme.tokens.primaryContainer
                             : chip.hovered ? dialog.theme.tokens.surfaceContainerHighest : "transparent"
                        border.width: chip.visualFocus ? 2 : 1
                        border.color: chip.visualFocus ? dialog.theme.tokens.primary : dialog.theme.tokens.outline
                    }
                    contentItem: Text {
                        id: chipText
                        textFormat: Text.PlainText
                        text: (chip.selected ? "✓ " : "") + chip.modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: "Inter"
                        font.pixelSize: 13
                        font.weight: 600
                        color: chip.selected ? dialog.theme.tokens.onPrimaryContainer : dialog.theme.tokens.onSurface
                    }
                }
            }
        }
        Text {
            objectName: "addWorkspaceError"
            textFormat: Text.PlainText
            visible: model.errorText.length > 0
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: model.errorText
            font.family: "Inter"
            font.pixelSize: 13
            color: dialog.theme.tokens.recording
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        SettingsButton {
            objectName: "addWorkspaceCancel"
            kind: "text"
            text: "Cancel"
            enabled: !model.submitting
            Layout.bottomMargin: 20
            onClicked: dialog.close()
        }
        SettingsButton {
            objectName: "addWorkspaceSubmit"
            text: "Create workspace"
            enabled: model.canSubmit
            busy: model.submitting
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: model.submit()
        }
    }
}
