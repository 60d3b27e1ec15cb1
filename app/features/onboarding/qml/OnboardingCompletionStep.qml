// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// Step 4: the summary and "Start recording".
ColumnLayout {
    id: step
    spacing: 20
    function activate() { startButton.forceActiveFocus() }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.completionTitle
        wrapMode: Text.Wrap
        font: Theme.text.headlineMedium.font
        color: Theme.text.headlineMedium.color
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.completionText
        wrapMode: Text.Wrap
        font: Theme.text.bodyMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: summary.implicitHeight + 40
        radius: 12
        color: Theme.tokens.surfaceContainer
        border.width: 1
        border.color: Theme.tokens.outlineVariant

        GridLayout {
            id: summary
            anchors.fill: parent
            anchors.margins: 20
            columns: 2
            columnSpacing: 12
            rowSpacing: 14

            component Label: Text {
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignTop
                font: Theme.text.labelLarge.font
                color: Theme.tokens.onSurfaceVariant
            }

            Label { textFormat: Text.PlainText; text: Onboarding.texts.summaryWorkspace }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    objectName: "summaryWorkspace"
                    textFormat: Text.PlainText
                    text: Onboarding.summaryWorkspace
                    font: Theme.text.bodyMedium.font
                    color: Theme.tokens.onSurface
                }
                Text {
                    textFormat: Text.PlainText
                    visible: Onboarding.summaryFolder !== ""
                    Layout.fillWidth: true
                    text: Onboarding.summaryFolder
                    elide: Text.ElideMiddle
                    font: Theme.text.bodySmall.font
                    color: Theme.text.bodySmall.color
                }
            }
            Label { textFormat: Text.PlainText; text: Onboarding.texts.summaryTheme }
            Text {
                objectName: "summaryTheme"
                textFormat: Text.PlainText
                text: Onboarding.summaryTheme
                font: Theme.text.bodyMedium.font
                color: Theme.tokens.onSurface
            }
            Label { textFormat: Text.PlainText; text: Onboarding.texts.summaryPermissions }
            Row {
                spacing: 14
                Repeater {
                    model: Onboarding.summaryPermissions
                    Text {
                        required property var modelData
                        text: "<font color='" + Theme.roleColor(modelData.colorRole) + "'>" + modelData.mark + "</font>"
                              + modelData.label
                        textFormat: Text.StyledText
                        font: Theme.text.bodyMedium.font
                        color: Theme.tokens.onSurface
                    }
                }
            }
            Label { textFormat: Text.PlainText; text: Onboarding.texts.summaryPresenter }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "summaryPresenter"
                    textFormat: Text.PlainText
                    text: Onboarding.summaryPresenterName
                    font.family: Theme.text.bodyMedium.font.family
                    font.pixelSize: Theme.text.bodyMedium.font.pixelSize
                    font.italic: !Onboarding.summaryHasPresenter
                    color: Onboarding.summaryHasPresenter ? Theme.tokens.onSurface : Theme.tokens.onSurfaceVariant
                }
                Text {
                    textFormat: Text.PlainText
                    visible: Onboarding.summaryPresenterTitle !== ""
                    text: Onboarding.summaryPresenterTitle
                    font: Theme.text.bodySmall.font
                    color: Theme.text.bodySmall.color
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        OnboardingButton {
            objectName: "completionBack"
            kind: "text"
            text: Onboarding.texts.back
            enabled: !Onboarding.completing
            onClicked: OnboardingNotifier.back()
        }
        Item { Layout.fillWidth: true }
        OnboardingButton {
            id: startButton
            objectName: "startRecordingButton"
            text: Onboarding.texts.startRecording
            iconName: "play_arrow"
            busy: Onboarding.completing
            enabled: !Onboarding.completing
            onClicked: Onboarding.startRecording()
        }
    }
}
