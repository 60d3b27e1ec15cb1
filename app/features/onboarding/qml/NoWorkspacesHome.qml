// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// The page under onboarding: no workspace exists yet.
Rectangle {
    objectName: "NoWorkspacesHome"
    color: Theme.tokens.surface

    Rectangle {
        objectName: "noWorkspacesCard"
        anchors.centerIn: parent
        width: Math.min(400, parent.width - 48)
        height: column.implicitHeight + 64
        radius: 16
        color: Theme.tokens.surfaceContainer
        border.color: Theme.tokens.outlineVariant

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 32
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 56; implicitHeight: 56
                radius: 14
                color: Theme.tokens.primaryContainer
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: Onboarding.glyph("work")
                    font.family: Theme.iconFont.family
                    font.pixelSize: 28
                    color: Theme.tokens.onPrimaryContainer
                }
            }
            Text {
                objectName: "pageTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Onboarding.texts.homeTitle
                wrapMode: Text.Wrap
                font: Theme.text.titleLarge.font
                color: Theme.text.titleLarge.color
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Onboarding.texts.homeText
                wrapMode: Text.Wrap
                font: Theme.text.bodyMedium.font
                color: Theme.tokens.onSurfaceVariant
            }
            OnboardingButton {
                objectName: "startOnboardingButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: Onboarding.texts.homeStart
                onClicked: Onboarding.startOnboarding()
            }
        }
    }
}
