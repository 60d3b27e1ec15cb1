// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Core

// The active workspace's logo (or monogram), with its name when the sidebar is open.
// The sidebar state comes from the sidebar that places the badge.
Row {
    id: badge
    objectName: "workspaceIdentityBadge"
    property bool hasWorkspace: Identity.hasWorkspace
    property string workspaceName: Identity.workspaceName
    property string logoPath: Identity.workspaceLogoPath
    property string sidebarState: "open"

    readonly property string mode: Format.badgeMode(hasWorkspace, sidebarState)
    visible: mode !== "nothing"
    spacing: 8

    Item {
        width: 40
        height: 40

        Rectangle {
            objectName: "workspaceMonogram"
            anchors.fill: parent
            radius: 8
            visible: logo.status !== Image.Ready
            color: Theme.tokens.workspaceAccentSubtle
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: Format.monogram(badge.workspaceName)
                font.family: "Manrope"
                font.pixelSize: 18
                font.weight: 600
                color: Theme.tokens.workspaceAccent
            }
        }
        RoundedImage {
            id: logo
            objectName: "workspaceLogo"
            anchors.fill: parent
            source: Format.fileUrl(badge.logoPath)
            cornerRadius: 8
        }
    }
    Text {
        objectName: "workspaceName"
        textFormat: Text.PlainText
        visible: badge.mode === "badgeAndName"
        anchors.verticalCenter: parent.verticalCenter
        width: badge.width > 48 ? badge.width - 48 : implicitWidth
        text: badge.workspaceName
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.text.titleMedium.font
        color: Theme.text.titleMedium.color
    }
}
