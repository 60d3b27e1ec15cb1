// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Presenter
import Orvanta.Core

// The S / M / L pill above the camera circle.
Item {
    id: selector
    objectName: "scaleStepSelector"
    /// Maps with "label" and "scale".
    property var steps: []
    property real selectedStep: 2.0

    signal stepChosen(real scale)

    implicitWidth: pill.width
    implicitHeight: pill.height

    SoftShadow {
        anchors.fill: pill
        cornerRadius: pill.radius
        verticalOffset: 4
        blurRadius: 16
        color: Qt.rgba(0, 0, 0, 0.12)
    }
    Rectangle {
        id: pill
        width: buttons.width + 8
        height: buttons.height + 8
        radius: height / 2
        color: Theme.tokens.surface
        border.width: 1
        border.color: Theme.tokens.outline

        Row {
            id: buttons
            anchors.centerIn: parent

            Repeater {
                model: selector.steps

                // ScaleStepButton.
                AbstractButton {
                    id: stepButton
                    required property var modelData
                    readonly property bool selected: modelData.scale === selector.selectedStep
                    objectName: "scaleStep" + modelData.label
                    width: 32
                    height: 28
                    text: modelData.label
                    Accessible.name: modelData.label
                    focusPolicy: Qt.TabFocus
                    onClicked: selector.stepChosen(modelData.scale)

                    background: Rectangle {
                        radius: height / 2
                        color: stepButton.selected ? Theme.tokens.primary : "transparent"
                        border.width: stepButton.visualFocus ? 2 : 0
                        border.color: Theme.tokens.primary
                        Behavior on color { ColorAnimation { duration: 160 } }
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: stepButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Theme.text.labelSmall.font.family
                        font.pixelSize: Theme.text.labelSmall.font.pixelSize
                        font.weight: Font.Bold
                        color: stepButton.selected ? Theme.tokens.onPrimary : Theme.tokens.onSurfaceVariant
                        Behavior on color { ColorAnimation { duration: 160 } }
                    }
                }
            }
        }
    }
}
