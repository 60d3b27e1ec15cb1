// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Presenter
import Orvanta.Core

// The error pills at the top of the stage, oldest first; each closes itself after 8 s.
Item {
    id: stack
    objectName: "errorPillStack"

    ErrorPillController {
        id: controller
        objectName: "errorPillController"
    }

    Column {
        id: column
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(520, stack.width - 32)
        spacing: 8
        visible: controller.pills.length > 0

        Repeater {
            model: controller.pills

            // PillRow: the theme has no error-container roles, so the error roles stand in.
            Item {
                id: pillRow
                objectName: "errorPill"
                required property var modelData
                width: column.width
                height: row.implicitHeight + 20

                SoftShadow {
                    anchors.fill: card
                    cornerRadius: card.radius
                    verticalOffset: 2
                    blurRadius: 6
                    color: Qt.rgba(0, 0, 0, 0.2)
                }
                Rectangle {
                    id: card
                    anchors.fill: parent
                    radius: 12
                    color: Theme.colorScheme.error
                }
                Row {
                    id: row
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 14
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Theme.icon("warning")
                        font.family: Theme.iconFont.family
                        font.pixelSize: 18
                        color: Theme.colorScheme.onError
                    }
                    Text {
                        objectName: "errorPillText"
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 18 - 32 - 2 * row.spacing
                        text: pillRow.modelData.text
                        wrapMode: Text.Wrap
                        font: Theme.text.bodyMedium.font
                        color: Theme.colorScheme.onError
                    }
                    AbstractButton {
                        objectName: "errorPillClose"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        Accessible.name: qsTr("Close")
                        onClicked: controller.dismiss(pillRow.modelData.id)
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: Theme.icon("close")
                            font.family: Theme.iconFont.family
                            font.pixelSize: 16
                            color: Theme.colorScheme.onError
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            radius: 16
                            color: parent.hovered || parent.visualFocus ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
                        }
                    }
                }
            }
        }
    }
}
