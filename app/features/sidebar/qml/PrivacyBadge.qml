// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// How the application treats the presenter's data: a text box in the open sidebar, a
// shield with the text as tooltip in the rail.
Item {
    id: badge
    objectName: "privacyBadge"
    /// "openText" or "semiOpenIcon".
    property string variant: "openText"

    implicitWidth: variant === "openText" ? 236 : 32
    implicitHeight: variant === "openText" ? box.height : 32
    Accessible.name: SidebarTexts.privacy
    Accessible.role: Accessible.StaticText

    Rectangle {
        id: box
        visible: badge.variant === "openText"
        width: badge.width
        height: text.implicitHeight + 12
        radius: 12
        color: Theme.tokens.privacyBadgeFill
        clip: true
        Text {
            id: text
            objectName: "privacyBadgeText"
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            verticalAlignment: Text.AlignVCenter
            text: SidebarTexts.privacy
            font: Theme.text.labelSmall.font
            color: Theme.tokens.privacyBadgeOn
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: badge.variant === "semiOpenIcon"
        anchors.centerIn: parent
        text: Theme.icon("security")
        font.family: Theme.iconFont.family
        font.pixelSize: 20
        color: Theme.tokens.privacyBadgeFill
        HoverHandler { id: iconHover }
        ToolTip.visible: iconHover.hovered
        ToolTip.text: SidebarTexts.privacy
    }
}
