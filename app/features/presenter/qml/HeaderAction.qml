// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Orvanta.Presenter
import Orvanta.Core

// A small square button at the top of the stage (sidebar, settings).
AbstractButton {
    id: action

    /// Material icon name.
    property string iconName

    width: 40
    height: 40
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    background: Rectangle {
        radius: 12
        color: Qt.rgba(Theme.tokens.surface.r, Theme.tokens.surface.g, Theme.tokens.surface.b, 0.8)
        border.width: 1
        border.color: Theme.tokens.outlineVariant

        Ripple {
            anchors.fill: parent
            clip: true
            clipRadius: 12
            pressed: action.pressed
            anchor: action
            active: action.down || action.visualFocus || action.hovered
            color: Qt.rgba(Theme.tokens.onSurfaceVariant.r, Theme.tokens.onSurfaceVariant.g,
                           Theme.tokens.onSurfaceVariant.b, 0.12)
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: Theme.icon(action.iconName)
        font.family: Theme.iconFont.family
        font.pixelSize: 22
        color: Theme.tokens.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
