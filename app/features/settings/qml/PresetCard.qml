// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// A preset card: a miniature drawn in the preset's own theme (palette column and a sample
// of components), the custom badge, the check on the effective preset and the label.
AbstractButton {
    id: card
    readonly property QtObject theme: ThemeScope.theme
    property string presetKey
    property string label
    property bool effective: false
    property bool customBadge: false

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    PresetTheme {
        id: preset
        presetKey: card.presetKey
    }
    readonly property var t: preset.tokens

    implicitHeight: frame.height + 28
    contentItem: Item {}

    Rectangle {
        id: frame
        width: card.width
        height: card.width / 2
        radius: 12
        color: card.t.surface
        border.width: card.effective ? 2.5 : (card.visualFocus ? 2 : 1)
        border.color: card.effective || card.visualFocus ? card.theme.tokens.primary : card.theme.tokens.outlineVariant
        clip: true

        Row {
            anchors.fill: parent
            anchors.margins: 6
            spacing: 6

            // Palette column.
            Column {
                width: (parent.width - 6) * 0.24
                height: parent.height
                spacing: 3
                Repeater {
                    model: [
                        { name: "Primary", main: "primary", label: "onPrimary", shades: ["primaryContainer", "primaryAccent", "workspaceAccentSubtle", "onPrimaryContainer"] },
                        { name: "Secondary", main: "onSurfaceVariant", label: "surface", shades: ["bodyText", "onSurface", "outline", "outlineVariant"] },
                        { name: "Tertiary", main: "presenterAvatar", label: "onSurface", shades: ["customerLogo", "presenterName", "presenterTitle", "customerName"] },
                        { name: "Neutral", main: "surfaceContainerHighest", label: "onSurface", shades: ["surfaceContainerHigh", "surfaceContainer", "surface", "outline"] }
                    ]
                    delegate: Column {
                        required property var modelData
                        width: parent.width
                        height: (parent.height - 9) / 4
                        Rectangle {
                            width: parent.width
                            height: parent.height * 0.72
                            radius: 3
                            color: card.t[modelData.main]
                            Column {
                                anchors.left: parent.left
                                anchors.leftMargin: 3
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.name
                                    font.pixelSize: 7
                                    font.weight: 700
                                    color: card.t[modelData.label]
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: "#" + card.t[modelData.main].toString().substring(1).toUpperCase()
                                    font.pixelSize: 6
                                    font.family: "JetBrains Mono"
                                    color: card.t[modelData.label]
                                }
                            }
                        }
                        Row {
                            width: parent.width
                            height: parent.height * 0.28
                            Repeater {
                                model: modelData.shades
                                delegate: Rectangle {
                                    required property string modelData
                                    width: parent.width / 4
                                    height: parent.height
                                    color: card.t[modelData]
                                }
                            }
                        }
                    }
                }
            }

            // Component panel.
            Rectangle {
                width: (parent.width - 6) * 0.76
                height: parent.height
                radius: 6
                color: card.t.surfaceContainer
                Column {
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4
                    Row {
                        spacing: 6
                        Text { textFormat: Text.PlainText; text: "Headline"; font.family: "Manrope"; font.pixelSize: 11; font.weight: 800; color: card.t.onSurface }
                        Text { textFormat: Text.PlainText; text: "Body"; font.family: "Inter"; font.pixelSize: 9; color: card.t.bodyText }
                        Text { textFormat: Text.PlainText; text: "Label"; font.family: "Inter"; font.pixelSize: 8; font.weight: 600; color: card.t.onSurfaceVariant }
                        Text { textFormat: Text.PlainText; text: "Aa Manrope · Inter"; font.pixelSize: 7; color: card.t.onSurfaceVariant }
                    }
                    Row {
                        spacing: 4
                        Repeater {
                            model: [
                                { text: "Primary", fill: "primary", ink: "onPrimary", line: "" },
                                { text: "Secondary", fill: "primaryContainer", ink: "onPrimaryContainer", line: "" },
                                { text: "Inverted", fill: "onSurface", ink: "surface", line: "" },
                                { text: "Outlined", fill: "", ink: "primary", line: "outline" }
                            ]
                            delegate: Rectangle {
                                required property var modelData
                                width: sample.implicitWidth + 10
                                height: 14
                                radius: 7
                                color: modelData.fill ? card.t[modelData.fill] : "transparent"
                                border.width: modelData.line ? 1 : 0
                                border.color: modelData.line ? card.t[modelData.line] : "transparent"
                                Text {
                                    id: sample
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: modelData.text
                                    font.pixelSize: 7
                                    font.weight: 600
                                    color: card.t[modelData.ink]
                                }
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 14
                        radius: 7
                        color: card.t.surfaceContainerHigh
                        border.width: 1
                        border.color: card.t.outlineVariant
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            x: 6
                            text: "⌕ Search"
                            font.pixelSize: 7
                            color: card.t.onSurfaceVariant
                        }
                    }
                    Repeater {
                        model: [0.9, 0.7]
                        delegate: Rectangle {
                            required property real modelData
                            width: parent.width * modelData
                            height: 3
                            radius: 1.5
                            color: card.t.outlineVariant
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 20
                        radius: 4
                        color: card.t.surfaceContainerHighest
                        Row {
                            anchors.centerIn: parent
                            spacing: 14
                            Repeater {
                                model: ["slideshow", "mic", "videocam", "settings"]
                                delegate: Column {
                                    required property string modelData
                                    required property int index
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: card.theme.icon(modelData)
                                        font.family: card.theme.iconFont.family
                                        font.pixelSize: 9
                                        color: index === 0 ? card.t.primary : card.t.onSurfaceVariant
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        text: "Label"
                                        font.pixelSize: 5
                                        color: card.t.onSurfaceVariant
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: card.customBadge
            x: 6
            y: 6
            width: badgeText.implicitWidth + 8
            height: badgeText.implicitHeight + 4
            radius: 3
            color: card.t.workspaceAccent
            Text {
                id: badgeText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "Custom"
                font.pixelSize: 8
                font.bold: true
                color: card.t.onWorkspaceAccent
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: card.effective
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            text: card.theme.icon("check_circle")
            font.family: card.theme.iconFont.family
            font.pixelSize: 20
            color: card.theme.tokens.primary
        }
    }

    Text {
        textFormat: Text.PlainText
        anchors.top: frame.bottom
        anchors.topMargin: 6
        width: card.width
        text: card.label
        elide: Text.ElideRight
        font.family: "Inter"
        font.pixelSize: 13
        font.weight: 700
        color: card.theme.tokens.onSurface
    }
}
