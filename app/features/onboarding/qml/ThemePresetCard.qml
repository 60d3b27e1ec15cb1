// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// One preset of the theme grid: label, four colour dots from its own tokens, tagline.
Rectangle {
    id: card
    property string presetKey
    property string label
    property string tagline
    property bool selected: false
    signal chosen()

    PresetTheme {
        id: preset
        presetKey: card.presetKey
    }

    radius: 12
    color: selected ? Theme.tokens.surfaceContainerHighest : Theme.tokens.surfaceContainer
    border.width: selected ? 2 : 1
    border.color: selected || activeFocus ? Theme.tokens.primary : Theme.tokens.outlineVariant
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chosen()
    Keys.onReturnPressed: chosen()
    Keys.onEnterPressed: chosen()
    Keys.onSpacePressed: chosen()

    TapHandler {
        onTapped: card.chosen()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: card.label
            font: Theme.text.titleSmall.font
            color: Theme.tokens.onSurface
        }
        Row {
            spacing: 6
            Repeater {
                model: ["primary", "surface", "surfaceContainerHighest", "workspaceAccent"]
                Rectangle {
                    required property string modelData
                    width: 12; height: 12; radius: 6
                    color: preset.tokens[modelData]
                    border.width: 1
                    border.color: Theme.tokens.outlineVariant
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.tagline
            elide: Text.ElideRight
            font: Theme.text.bodySmall.font
            color: Theme.text.bodySmall.color
        }
    }

    Text {
        textFormat: Text.PlainText
        visible: card.selected
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        text: Onboarding.glyph("check_circle")
        font.family: Theme.iconFont.family
        font.pixelSize: 18
        color: Theme.tokens.primary
    }
}
