// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// The top band: four step dots and "Cancel setup" with its confirmation dialog.
Rectangle {
    id: chrome
    /// Closes the onboarding screen (set by the screen).
    signal discardRequested()

    implicitHeight: 56
    color: Theme.tokens.surface

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: 4
            Rectangle {
                required property int index
                objectName: "stepDot" + index
                readonly property bool reached: index <= OnboardingNotifier.stepIndex
                width: 8; height: 8; radius: 4
                color: reached ? Theme.tokens.primary : "transparent"
                border.width: reached ? 0 : 1.5
                border.color: Theme.tokens.outlineVariant
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }

    OnboardingButton {
        objectName: "cancelSetupButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        kind: "text"
        text: Onboarding.texts.cancelSetup
        onClicked: cancelDialog.open()
    }

    Dialog {
        id: cancelDialog
        objectName: "cancelSetupDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 400
        title: Onboarding.texts.cancelTitle
        onOpened: keepButton.forceActiveFocus()
        padding: 24
        // Drawn from the tokens: popups do not follow the page's light or dark style.
        background: Rectangle {
            radius: 16
            color: Theme.tokens.surfaceContainerHigh
            border.color: Theme.tokens.outlineVariant
        }
        header: Text {
            textFormat: Text.PlainText
            topPadding: 24
            leftPadding: 24
            rightPadding: 24
            text: cancelDialog.title
            font: Theme.text.titleLarge.font
            color: Theme.text.titleLarge.color
        }

        contentItem: Text {
            textFormat: Text.PlainText
            text: Onboarding.texts.cancelText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.tokens.onSurfaceVariant
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            OnboardingButton {
                id: keepButton
                objectName: "cancelDialogKeep"
                kind: "text"
                text: Onboarding.texts.cancelKeep
                onClicked: cancelDialog.close()
            }
            OnboardingButton {
                objectName: "cancelDialogDiscard"
                Layout.rightMargin: 16
                Layout.bottomMargin: 8
                kind: "tonal"
                text: Onboarding.texts.cancelDiscard
                onClicked: {
                    cancelDialog.close()
                    chrome.discardRequested()
                }
            }
        }
    }
}
