// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Core

// A rail row with the slot tile's look: number badge or icon, label, optional trailing
// element, active background and bar. The whole row is one button named by its label.
AbstractButton {
    id: tile

    /// Leading number; 0 for none.
    property int number: 0
    /// Material icon name used when there is no number.
    property string iconName: ""
    property string label: ""
    property bool active: false
    property Component trailing: null

    signal tapped()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(40, row.implicitHeight + 16)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: label
    Accessible.role: Accessible.Button
    onClicked: tapped()

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: 2
            radius: 8
            color: tile.active ? Qt.rgba(ThemeScope.theme.tokens.primary.r, ThemeScope.theme.tokens.primary.g, ThemeScope.theme.tokens.primary.b, 0.10)
                 : (tile.hovered || tile.visualFocus) ? ThemeScope.theme.tokens.surfaceContainerHigh : "transparent"
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        Rectangle {
            visible: tile.active
            width: 3
            radius: 1.5
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 6
            color: ThemeScope.theme.tokens.primary
        }
    }

    contentItem: Row {
        id: row
        leftPadding: 12
        rightPadding: 8
        spacing: 10
        NumberBadge {
            visible: tile.number > 0
            anchors.verticalCenter: parent.verticalCenter
            number: tile.number
            active: tile.active
        }
        Text {
            textFormat: Text.PlainText
            visible: tile.number <= 0 && tile.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: ThemeScope.theme.icon(tile.iconName)
            font.family: ThemeScope.theme.iconFont.family
            font.pixelSize: 18
            color: tile.active ? ThemeScope.theme.tokens.primary : ThemeScope.theme.tokens.onSurfaceVariant
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: tile.width - x - 12 - (trailingLoader.item ? trailingLoader.width + 10 : 0)
            text: tile.label
            elide: Text.ElideRight
            font.family: ThemeScope.theme.text.labelLarge.font.family
            font.pixelSize: 13
            font.weight: tile.active ? 600 : 500
            color: tile.active ? ThemeScope.theme.tokens.onSurface : ThemeScope.theme.tokens.onSurfaceVariant
        }
        Loader {
            id: trailingLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: tile.trailing
        }
    }
}
