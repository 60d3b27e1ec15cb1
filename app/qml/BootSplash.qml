// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta.App

// Shown while the configuration loads.
Rectangle {
    objectName: "bootSplash"
    color: Theme.tokens.surface

    BusyIndicator {
        objectName: "bootSplashIndicator"
        anchors.centerIn: parent
        running: true
        Material.accent: Theme.tokens.primary
    }
}
