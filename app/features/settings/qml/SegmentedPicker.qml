// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// One choice out of a few segments; arrow keys and Space choose from the keyboard.
Row {
    id: picker
    readonly property QtObject theme: ThemeScope.theme
    /// Labels of the segments.
    property var labels: []
    property int currentIndex: 0
    property string accessibleName
    property string objectPrefix: "segment"
    /// Monospaced labels (patterns).
    property bool mono: false
    signal chosen(int index)

    spacing: 0
    Repeater {
        model: picker.labels
        delegate: AbstractButton {
            id: segment
            required property var modelData
            required property int index
            objectName: picker.objectPrefix + "-" + index
            checkable: false
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.role: Accessible.RadioButton
            Accessible.name: picker.accessibleName + ": " + modelData
            Accessible.checked: index === picker.currentIndex
            implicitHeight: 36
            implicitWidth: label.implicitWidth + 32
            Keys.onLeftPressed: if (index > 0) picker.chosen(index - 1)
            Keys.onRightPressed: if (index < picker.labels.length - 1) picker.chosen(index + 1)
            Keys.onReturnPressed: picker.chosen(index)
            onClicked: picker.chosen(index)
            background: Rectangle {
                radius: 8
                color: segment.index === picker.currentIndex ? picker.theme.tokens.primaryContainer
                     : segment.hovered ? picker.theme.tokens.surfaceContainerHigh : "transparent"
                border.width: segment.visualFocus ? 2 : 1
                border.color: segment.visualFocus ? picker.theme.tokens.primary : picker.theme.tokens.outline
            }
            contentItem: Text {
                id: label
                textFormat: Text.PlainText
                text: (segment.index === picker.currentIndex ? "✓ " : "") + segment.modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: picker.mono ? "JetBrains Mono" : "Inter"
                font.pixelSize: 13
                font.weight: 600
                color: segment.index === picker.currentIndex ? picker.theme.tokens.onPrimaryContainer
                                                             : picker.theme.tokens.onSurface
            }
        }
    }
}
