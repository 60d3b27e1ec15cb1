// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.App

// Placeholder for the screen of this name until its own issue builds it.
Rectangle {
    objectName: "OnboardingScreen"
    color: Theme.tokens.surface

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            objectName: "pageTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OnboardingScreen"
            font: Theme.text.headlineLarge.font
            color: Theme.text.headlineLarge.color
        }
        Text {
            objectName: "pageBody"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvanta"
            font: Theme.text.bodyLarge.font
            color: Theme.text.bodyLarge.color
        }
    }
}
