// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core
import Orvanta.RecordingsList

// The selected workspace's recording policy and its recordings.
ScrollView {
    id: page
    objectName: "recordingTab"
    readonly property QtObject theme: ThemeScope.theme
    required property WorkspaceSettingsModel model

    contentWidth: availableWidth
    clip: true

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: page.theme.tokens.outlineVariant
    }

    ColumnLayout {
        x: 24
        y: 24
        width: page.availableWidth - 48
        spacing: 16

        SettingsHeading {
            title: "Recording"
            text: "Controls how the app captures the screen and saves the output. Changes take effect on the next recording."
        }

        SettingsHeading {
            level: "group"
            title: "Recording quality"
            text: "Low saves space; Standard is our 1080p default (12 Mbps); High uses 1440p at 20 Mbps for showpieces. Effective resolution is capped by your display."
        }
        SegmentedPicker {
            objectPrefix: "quality"
            accessibleName: "Recording quality"
            labels: ["Low · 720p", "Standard · 1080p", "High · 1440p"]
            currentIndex: page.model.quality
            onChosen: index => page.model.setQuality(index)
        }
        Text {
            objectName: "qualityEstimate"
            textFormat: Text.PlainText
            text: page.model.qualityEstimate
            font.family: "Inter"
            font.pixelSize: 12
            color: page.theme.tokens.onSurfaceVariant
        }
        Divider {}

        SettingsHeading {
            level: "group"
            title: "Frame rate"
            text: "24 fps is cinematic; 30 fps is standard for screen shares."
        }
        SegmentedPicker {
            objectPrefix: "frameRate"
            accessibleName: "Frame rate"
            labels: ["24 fps", "30 fps"]
            currentIndex: page.model.frameRate === 24 ? 0 : 1
            onChosen: index => page.model.setFrameRate(index === 0 ? 24 : 30)
        }
        Text {
            textFormat: Text.PlainText
            visible: page.model.frameRateError.length > 0
            text: page.model.frameRateError
            font.family: "Inter"
            font.pixelSize: 12
            color: page.theme.tokens.recording
        }
        Divider {}

        RowLayout {
            Layout.fillWidth: true
            SettingsHeading {
                level: "group"
                title: "Audio sidecar"
                text: "Saves a separate .m4a file alongside the .mp4 for external transcription (Whisper, etc.)"
            }
            Switch {
                objectName: "audioSidecarSwitch"
                checked: page.model.audioSidecar
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Audio sidecar"
                onToggled: page.model.setAudioSidecar(checked)
            }
        }
        Divider {}

        SettingsHeading {
            level: "group"
            title: "Output folder"
            text: "Where recordings for this workspace are saved. Defaults to the workspace storage folder unless overridden."
        }
        PathLine {
            objectName: "outputFolderLine"
            text: page.model.outputPath.length > 0 ? page.model.outputPath : page.model.outputDefaultText
            textColor: page.model.outputPath.length > 0 ? page.theme.tokens.onSurface : page.theme.tokens.onSurfaceVariant
        }
        RowLayout {
            spacing: 8
            SettingsButton {
                objectName: "changeOutputFolder"
                kind: "outlined"
                iconName: "folder"
                text: "Change output folder…"
                onClicked: page.model.pickOutputFolder()
            }
            SettingsButton {
                objectName: "resetOutputFolder"
                kind: "text"
                text: "Reset to workspace default"
                enabled: page.model.outputPath.length > 0
                onClicked: page.model.resetOutputFolder()
            }
        }
        Divider {}

        SettingsHeading {
            level: "group"
            title: "File naming pattern"
            text: "Controls how each recording file is named on disk."
        }
        SegmentedPicker {
            objectPrefix: "naming"
            accessibleName: "File naming pattern"
            mono: true
            labels: page.model.namingPatterns
            currentIndex: page.model.namingPatterns.indexOf(page.model.namingPattern)
            onChosen: index => page.model.setNamingPattern(page.model.namingPatterns[index])
        }
        Text {
            objectName: "namingPreview"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: page.model.namingPreview
            font.family: "JetBrains Mono"
            font.pixelSize: 12
            color: page.theme.tokens.onSurfaceVariant
        }
        Divider {}

        SettingsHeading {
            level: "group"
            title: "Recordings"
            text: "Files saved in this workspace's output folder. Auto-refreshes every 2s."
        }
        RecordingsListView {
            objectName: "settingsRecordingsList"
            Layout.fillWidth: true
            maxEntries: 10
            workspaceId: page.model.workspaceId
        }
        Item { Layout.preferredHeight: 24 }
    }
}
