// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// Preset grid, customer logo and accent hue of the selected workspace.
ScrollView {
    id: page
    objectName: "appearanceTab"
    readonly property QtObject theme: ThemeScope.theme
    required property WorkspaceSettingsModel model

    contentWidth: availableWidth
    clip: true

    Connections {
        target: page.model
        function onReplaceCustomThemeAsked(key, text) {
            replaceDialog.presetKey = key
            replaceDialog.text = text
            replaceDialog.open()
        }
    }

    QuestionDialog {
        id: replaceDialog
        objectName: "replaceCustomThemeDialog"
        property string presetKey
        title: "Replace custom theme?"
        confirmText: "Replace"
        onAnswered: confirmed => { if (confirmed) page.model.applyPreset(presetKey) }
    }

    ColumnLayout {
        x: 24
        y: 24
        width: page.availableWidth - 48
        spacing: 20

        SettingsHeading {
            title: "Appearance"
            text: "Choose a theme preset. The main stage previews your selection live — nothing is saved until you click Save."
        }
        Rectangle {
            objectName: "previewDisabledHint"
            visible: !page.model.isActive
            Layout.fillWidth: true
            implicitHeight: hint.implicitHeight + 24
            radius: 8
            color: page.theme.tokens.surfaceContainerHigh
            RowLayout {
                id: hint
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: page.theme.icon("info")
                    font.family: page.theme.iconFont.family
                    font.pixelSize: 20
                    color: page.theme.tokens.onSurfaceVariant
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Preview is disabled while editing an inactive workspace. Activate this workspace to see changes on the main stage."
                    font.family: "Inter"
                    font.pixelSize: 13
                    color: page.theme.tokens.onSurface
                }
            }
        }
        GridLayout {
            objectName: "presetGrid"
            Layout.fillWidth: true
            Layout.maximumWidth: 820
            columns: 2
            columnSpacing: 20
            rowSpacing: 20
            Repeater {
                model: page.model.presets
                delegate: PresetCard {
                    required property var modelData
                    objectName: "presetCard-" + modelData.key
                    Layout.fillWidth: true
                    Layout.preferredWidth: 200
                    presetKey: modelData.key
                    label: modelData.label
                    effective: modelData.effective
                    customBadge: modelData.customBadge
                    Accessible.name: modelData.accessibleName
                    onClicked: page.model.choosePreset(modelData.key)
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: page.theme.tokens.outlineVariant }

        // Customer logo.
        SettingsHeading {
            level: "group"
            title: "Customer logo"
            text: "PNG, JPG, or SVG. Max 1 MB. Displays top-left in the chrome drawer and in the presenter overlay."
        }
        RowLayout {
            spacing: 16
            BrandingPreview {
                objectName: "logoPreview"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                path: page.model.logoPath
                placeholder: page.model.logoPlaceholder
            }
            SettingsButton {
                objectName: "uploadLogo"
                visible: page.model.logoPath.length === 0
                iconName: "upload"
                text: "Upload logo"
                onClicked: page.model.pickLogo()
            }
            SettingsButton {
                objectName: "replaceLogo"
                visible: page.model.logoPath.length > 0
                kind: "text"
                iconName: "swap_horiz"
                text: "Replace logo"
                onClicked: page.model.pickLogo()
            }
            SettingsButton {
                objectName: "removeLogo"
                visible: page.model.logoPath.length > 0
                kind: "text"
                iconName: "delete"
                text: "Remove logo"
                accent: page.theme.tokens.recording
                onClicked: page.model.removeLogo()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: page.theme.tokens.outlineVariant }

        // Accent hue.
        SettingsHeading {
            level: "group"
            title: "Accent hue shift"
            text: "Fine-tune the workspace accent by ±15° without leaving the preset."
        }
        RowLayout {
            spacing: 12
            Slider {
                id: hue
                objectName: "hueSlider"
                Layout.preferredWidth: 320
                from: -15
                to: 15
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: page.model.hueShift
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Accent hue shift"
                ToolTip.visible: pressed
                ToolTip.text: page.model.hueLabelFor(value)
                onMoved: page.model.setHueShift(value)
            }
            Text {
                objectName: "hueLabel"
                textFormat: Text.PlainText
                Layout.preferredWidth: 48
                text: page.model.hueLabel
                font.family: "Inter"
                font.pixelSize: 14
                font.weight: 600
                color: page.theme.tokens.onSurface
            }
            SettingsButton {
                objectName: "resetHue"
                kind: "text"
                text: "Reset"
                enabled: page.model.hueShift !== 0
                onClicked: page.model.setHueShift(0)
            }
        }
        Item { Layout.preferredHeight: 24 }
    }
}
