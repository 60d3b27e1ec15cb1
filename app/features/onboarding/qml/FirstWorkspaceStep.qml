// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// Step 2: the first workspace's name, storage folder and theme.
ColumnLayout {
    id: step
    spacing: 20
    function activate() { nameField.input.forceActiveFocus() }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.workspaceTitle
        wrapMode: Text.Wrap
        font: Theme.text.headlineMedium.font
        color: Theme.text.headlineMedium.color
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.workspaceText
        wrapMode: Text.Wrap
        font: Theme.text.bodyMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    OnboardingField {
        id: nameField
        Layout.fillWidth: true
        label: Onboarding.texts.workspaceNameLabel
        hint: Onboarding.texts.workspaceNameHint
        input.objectName: "workspaceNameInput"
        Component.onCompleted: text = OnboardingNotifier.workspaceName
        onEdited: text => OnboardingNotifier.setWorkspaceName(text)
        onAccepted: folderButton.forceActiveFocus()
    }

    ColumnLayout {
        spacing: 6
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            text: Onboarding.texts.storageFolderLabel
            font: Theme.text.labelLarge.font
            color: Theme.text.labelLarge.color
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            readonly property bool hasFolder: OnboardingNotifier.storageFolderPath !== ""
            Text {
                objectName: "folderPath"
                textFormat: Text.PlainText
                visible: parent.hasFolder
                Layout.fillWidth: true
                text: OnboardingNotifier.storageFolderPath
                elide: Text.ElideMiddle
                font: Theme.text.code.font
                color: Theme.tokens.onSurfaceVariant
                HoverHandler { id: pathHover }
                ToolTip.visible: pathHover.hovered
                ToolTip.text: OnboardingNotifier.storageFolderPath
            }
            OnboardingButton {
                id: folderButton
                objectName: "folderButton"
                kind: parent.hasFolder ? "text" : "filled"
                iconName: parent.hasFolder ? "" : "folder"
                text: parent.hasFolder ? Onboarding.texts.changeFolder : Onboarding.texts.chooseFolder
                onClicked: Onboarding.pickFolder()
            }
            Item { Layout.fillWidth: !parent.hasFolder }
        }
    }

    ColumnLayout {
        spacing: 6
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            text: Onboarding.texts.themeLabel
            font: Theme.text.labelLarge.font
            color: Theme.text.labelLarge.color
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Onboarding.texts.themeText
            wrapMode: Text.Wrap
            font: Theme.text.bodySmall.font
            color: Theme.text.bodySmall.color
        }
        GridLayout {
            id: grid
            Layout.fillWidth: true
            Layout.topMargin: 6
            columns: 2
            rowSpacing: 16
            columnSpacing: 16
            Repeater {
                model: Onboarding.themeCards
                ThemePresetCard {
                    required property var modelData
                    objectName: "themeCard:" + modelData.key
                    Layout.fillWidth: true
                    Layout.preferredWidth: (grid.width - grid.columnSpacing) / 2
                    Layout.preferredHeight: Layout.preferredWidth / 2.2
                    presetKey: modelData.key
                    label: modelData.label
                    tagline: modelData.tagline
                    selected: OnboardingNotifier.themePresetKey === modelData.key
                    onChosen: OnboardingNotifier.setThemePreset(modelData.key)
                }
            }
        }
    }

    Text {
        objectName: "workspaceIncomplete"
        textFormat: Text.PlainText
        visible: !CanAdvanceProvider.value
        Layout.fillWidth: true
        text: Onboarding.texts.workspaceIncomplete
        wrapMode: Text.Wrap
        font: Theme.text.bodySmall.font
        color: Theme.colorScheme.error
    }
}
