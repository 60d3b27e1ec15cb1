// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Onboarding
import Orvanta.Core

// A permission row's status: icon and label on a pill.
Rectangle {
    id: chip
    property string label
    property string iconName
    property string colorRole: "onSurfaceVariant"
    property string backgroundRole: ""


    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2
    color: backgroundRole !== "" ? Theme.roleColor(backgroundRole) : Theme.tokens.surfaceContainerHigh
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    border.width: activeFocus ? 2 : 0
    border.color: Theme.tokens.primary

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            textFormat: Text.PlainText
            visible: chip.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: Onboarding.glyph(chip.iconName)
            font.family: Theme.iconFont.family
            font.pixelSize: 14
            color: Theme.roleColor(chip.colorRole)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            font: Theme.text.labelMedium.font
            color: Theme.roleColor(chip.colorRole)
        }
    }
}
