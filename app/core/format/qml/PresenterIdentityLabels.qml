// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Core

// The presenter's name and title; nothing (and no space) without a name.
Column {
    id: labels
    objectName: "presenterIdentityLabels"
    property var displayName: Identity.presenterDisplayName
    property var title: Identity.presenterTitle

    visible: Format.showsIdentity(displayName)
    spacing: 2

    Text {
        objectName: "identityName"
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: labels.visible ? labels.displayName : ""
        font.family: Theme.text.titleSmall.font.family
        font.pixelSize: Theme.text.titleSmall.font.pixelSize
        font.letterSpacing: Theme.text.titleSmall.font.letterSpacing
        font.weight: 700
        color: Theme.tokens.presenterName
    }
    Text {
        objectName: "identityTitle"
        textFormat: Text.PlainText
        visible: Format.showsTitle(labels.title)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: visible ? labels.title : ""
        font: Theme.text.labelMedium.font
        color: Theme.tokens.presenterTitle
    }
}
