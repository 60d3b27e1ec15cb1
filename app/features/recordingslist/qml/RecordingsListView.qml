// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.RecordingsList
import Orvanta.Core

// The recordings of a workspace's recordings folder, newest first, refreshed every 2 s
// while shown. It does not scroll on its own: the page around it does.
Item {
    id: view
    /// The workspace whose recordings are shown (or set folder directly).
    property alias workspaceId: list.workspaceId
    property alias folder: list.folder
    property alias maxEntries: list.maxEntries
    property alias list: list

    implicitHeight: content.implicitHeight
    implicitWidth: 480

    RecordingsList {
        id: list
        maxEntries: 10
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Text {
            objectName: "recordingsNotConfigured"
            textFormat: Text.PlainText
            visible: list.view === "notConfigured"
            Layout.fillWidth: true
            Layout.margins: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: list.texts.notConfigured
            font: ThemeScope.theme.text.bodyMedium.font
            color: ThemeScope.theme.tokens.onSurfaceVariant
        }

        BusyIndicator {
            objectName: "recordingsLoading"
            visible: list.view === "loading"
            running: visible
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 24
        }

        ColumnLayout {
            objectName: "recordingsError"
            visible: list.view === "error"
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 8
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: ThemeScope.theme.icon("error")
                font.family: ThemeScope.theme.iconFont.family
                font.pixelSize: 32
                color: ThemeScope.theme.tokens.recording
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: list.texts.loadFailed
                font: ThemeScope.theme.text.bodyMedium.font
                color: ThemeScope.theme.tokens.onSurface
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: list.errorText
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                font: ThemeScope.theme.text.bodySmall.font
                color: ThemeScope.theme.tokens.onSurfaceVariant
            }
            SheetButton {
                objectName: "recordingsRetry"
                Layout.alignment: Qt.AlignHCenter
                text: list.texts.retry
                onClicked: list.retry()
            }
        }

        ColumnLayout {
            objectName: "recordingsEmpty"
            visible: list.view === "empty"
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 8
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: ThemeScope.theme.icon("videocam_off")
                font.family: ThemeScope.theme.iconFont.family
                font.pixelSize: 32
                color: ThemeScope.theme.tokens.onSurfaceVariant
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: list.texts.empty
                font: ThemeScope.theme.text.bodyMedium.font
                color: ThemeScope.theme.tokens.onSurfaceVariant
            }
        }

        Repeater {
            model: list.view === "entries" ? list.rows : []
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                Rectangle {
                    visible: index > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: ThemeScope.theme.divider
                }
                RecordingEntryRow {
                    objectName: "recordingRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    entry: modelData
                    texts: list.texts
                    onRevealRequested: path => list.reveal(path)
                }
            }
        }

        Text {
            objectName: "recordingsMore"
            textFormat: Text.PlainText
            visible: list.view === "entries" && list.moreText !== ""
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: list.moreText
            font: ThemeScope.theme.text.bodySmall.font
            color: ThemeScope.theme.tokens.onSurfaceVariant
        }
    }
}
