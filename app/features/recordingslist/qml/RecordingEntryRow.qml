// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.RecordingsList
import Orvanta.Core

// One recording of the list: the video line, and indented under it the audio sidecar and
// the caption transcript when they exist, each with a button that shows it in the folder.
ColumnLayout {
    id: row
    property var entry: ({})
    property var texts: ({})
    signal revealRequested(string path)

    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            textFormat: Text.PlainText
            text: ThemeScope.theme.icon("videocam")
            font.family: ThemeScope.theme.iconFont.family
            font.pixelSize: 22
            color: ThemeScope.theme.tokens.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "entryName"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.entry.name
                elide: Text.ElideRight
                font: ThemeScope.theme.text.bodyMedium.font
                color: ThemeScope.theme.tokens.onSurface
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.entry.meta
                elide: Text.ElideRight
                font: ThemeScope.theme.text.bodySmall.font
                color: ThemeScope.theme.tokens.onSurfaceVariant
            }
            Text {
                id: pathText
                objectName: "entryPath"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.entry.shortPath
                elide: Text.ElideLeft
                font.family: "JetBrains Mono"
                font.pixelSize: 11
                color: ThemeScope.theme.tokens.onSurfaceVariant
                ToolTip.visible: pathHover.hovered
                ToolTip.text: row.entry.path
                HoverHandler { id: pathHover }
            }
        }
        FolderButton {
            objectName: "revealVideo"
            tip: row.texts.showInFolder
            onClicked: row.revealRequested(row.entry.path)
        }
    }

    component SiblingLine: RowLayout {
        id: sibling
        property string icon
        property string line
        property string path
        property string tip
        Layout.fillWidth: true
        Layout.leftMargin: 34
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: ThemeScope.theme.icon(sibling.icon)
            font.family: ThemeScope.theme.iconFont.family
            font.pixelSize: 18
            color: ThemeScope.theme.tokens.onSurfaceVariant
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: sibling.line
            elide: Text.ElideRight
            font: ThemeScope.theme.text.bodySmall.font
            color: ThemeScope.theme.tokens.onSurfaceVariant
        }
        FolderButton {
            implicitWidth: 30
            implicitHeight: 30
            Layout.rightMargin: 3
            tip: sibling.tip
            onClicked: row.revealRequested(sibling.path)
        }
    }

    SiblingLine {
        objectName: "audioLine"
        visible: row.entry.hasAudio === true
        icon: "audiotrack"
        line: row.entry.audioLine || ""
        path: row.entry.audioPath || ""
        tip: row.texts.showAudioInFolder
    }
    SiblingLine {
        objectName: "transcriptLine"
        visible: row.entry.hasTranscript === true
        icon: "subtitles"
        line: row.entry.transcriptLine || ""
        path: row.entry.transcriptPath || ""
        tip: row.texts.showTranscriptInFolder
    }
}
