// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.RecordingsList
import Orvanta.Core

// Shown after every stop: the recording's duration, sizes and paths, or why it failed;
// Discard (after a confirmation), Open Folder and Close. A click outside does not close
// it; Escape closes it like Close.
SheetFrame {
    id: sheet
    property alias model: sheetModel
    readonly property var texts: sheetModel.texts

    titleName: "recoverySheetTitle"
    title: sheetModel.title

    onAboutToShow: sheetModel.takeOutcome()
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)

    RecoverySheetModel {
        id: sheetModel
        onFinished: sheet.close()
    }

    // A row of the summary: a label column 120 wide and a value in figures of one width.
    component Label120: Text {
        Layout.preferredWidth: 120
        font: Theme.text.bodyMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    component Value: Text {
        Layout.fillWidth: true
        font.family: "JetBrains Mono"
        font.pixelSize: 14
        color: Theme.tokens.onSurface
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            objectName: "recoverySheetMessage"
            visible: text !== ""
            Layout.fillWidth: true
            text: sheetModel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.tokens.onSurfaceVariant
        }

        GridLayout {
            objectName: "recoverySheetSummary"
            visible: sheetModel.success
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 0
            rowSpacing: 4

            Label120 { text: sheet.texts.duration }
            Value { objectName: "durationValue"; text: sheetModel.durationText }
            Label120 { text: sheet.texts.video }
            Value { objectName: "videoSizeValue"; text: sheetModel.videoSizeText }
            Label120 { visible: sheetModel.hasAudio; text: sheet.texts.audio }
            Value { objectName: "audioSizeValue"; visible: sheetModel.hasAudio; text: sheetModel.audioSizeText }
            Label120 { visible: sheetModel.hasTranscript; text: sheet.texts.transcript }
            Value {
                objectName: "transcriptSizeValue"
                visible: sheetModel.hasTranscript
                text: sheetModel.transcriptSizeText
            }
            Label120 { visible: sheetModel.chapterCount > 0; text: sheet.texts.chapters }
            Value {
                objectName: "chapterCountValue"
                visible: sheetModel.chapterCount > 0
                text: sheetModel.chapterCount
            }
        }

        SheetPathRow {
            objectName: "videoPathRow"
            visible: sheetModel.success
            label: sheet.texts.videoPath
            path: sheetModel.videoPath
            revealTip: sheet.texts.showInFolder
            onRevealRequested: sheetModel.reveal(sheetModel.videoPath)
        }
        SheetPathRow {
            objectName: "savedPartRow"
            visible: sheetModel.hasSavedPart
            label: sheet.texts.savedPartPath
            path: sheetModel.savedPath
            revealTip: sheet.texts.showInFolder
            onRevealRequested: sheetModel.reveal(sheetModel.savedPath)
        }
        SheetPathRow {
            objectName: "audioPathRow"
            visible: sheetModel.hasAudio
            label: sheet.texts.audioPath
            path: sheetModel.audioPath
            revealTip: sheet.texts.showAudioInFolder
            onRevealRequested: sheetModel.reveal(sheetModel.audioPath)
        }
        SheetPathRow {
            objectName: "transcriptPathRow"
            visible: sheetModel.hasTranscript
            label: sheet.texts.transcriptPath
            path: sheetModel.transcriptPath
            revealTip: sheet.texts.showTranscriptInFolder
            onRevealRequested: sheetModel.reveal(sheetModel.transcriptPath)
        }

        Rectangle {
            objectName: "sidecarWarning"
            visible: sheetModel.sidecarWarning !== ""
            Layout.fillWidth: true
            radius: 8
            // The error container: the error colour over the sheet's surface.
            color: Qt.rgba(Theme.tokens.recording.r, Theme.tokens.recording.g, Theme.tokens.recording.b, 0.14)
            border.width: 1
            border.color: Qt.rgba(Theme.tokens.recording.r, Theme.tokens.recording.g, Theme.tokens.recording.b, 0.4)
            implicitHeight: warningRow.implicitHeight + 24
            RowLayout {
                id: warningRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignTop
                    text: Theme.icon("warning")
                    font.family: Theme.iconFont.family
                    font.pixelSize: 20
                    color: Theme.tokens.recording
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: sheetModel.sidecarWarning
                    wrapMode: Text.Wrap
                    font: Theme.text.bodyMedium.font
                    color: Theme.tokens.onSurface
                }
            }
        }

        Text {
            objectName: "sizesFailed"
            textFormat: Text.PlainText
            visible: sheetModel.sizesFailed
            text: sheet.texts.sizesFailed
            font: Theme.text.bodySmall.font
            color: Theme.tokens.onSurfaceVariant
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        implicitWidth: actions.implicitWidth + 48
        Flow {
            id: actions
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            layoutDirection: Qt.RightToLeft
            spacing: 8

            // Right to left: Close is the rightmost.
            SheetButton {
                id: closeButton
                objectName: "recoverySheetClose"
                kind: "filled"
                text: sheet.texts.close
                KeyNavigation.tab: discardButton
                onClicked: sheetModel.close()
            }
            SheetButton {
                id: openButton
                objectName: "recoverySheetOpenFolder"
                text: sheet.texts.openFolder
                enabled: sheetModel.success || sheetModel.hasSavedPart
                KeyNavigation.tab: closeButton
                onClicked: sheetModel.openFolder()
            }
            SheetButton {
                id: discardButton
                objectName: "recoverySheetDiscard"
                text: sheet.texts.discard
                KeyNavigation.tab: openButton.enabled ? openButton : closeButton
                onClicked: confirm.open()
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "discardConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 360
        padding: 24
        topPadding: 8
        title: sheet.texts.discardTitle
        onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

        background: Rectangle {
            radius: 16
            color: Theme.tokens.surfaceContainerHigh
        }
        header: Text {
            textFormat: Text.PlainText
            text: confirm.title
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 8
            font: Theme.text.titleLarge.font
            color: Theme.tokens.onSurface
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: sheet.texts.discardText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.tokens.onSurfaceVariant
        }
        footer: Item {
            implicitHeight: confirmRow.implicitHeight + 24
            Row {
                id: confirmRow
                anchors.right: parent.right
                anchors.rightMargin: 24
                spacing: 8
                SheetButton {
                    id: cancelButton
                    objectName: "discardCancel"
                    kind: "text"
                    text: sheet.texts.cancel
                    KeyNavigation.tab: confirmDiscard
                    onClicked: confirm.close()
                }
                SheetButton {
                    id: confirmDiscard
                    objectName: "discardConfirm"
                    kind: "filled"
                    text: sheet.texts.discard
                    KeyNavigation.tab: cancelButton
                    onClicked: {
                        confirm.close()
                        sheetModel.discardConfirmed()
                    }
                }
            }
        }
    }
}
