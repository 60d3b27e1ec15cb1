// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Sidebar
import Orvanta.Core

// The form both slot sheets share: the kind, the source (a picked file or a typed https
// address) and the title. It shows what it is given and reports each change.
ColumnLayout {
    id: fields

    property string kind: "markdown"
    property string pickedPath
    property string fileButtonText
    property string urlText
    property string titleText
    property string errorText
    property int titleMaxLength: 64
    property bool busy: false
    property var texts: ({})

    signal kindChosen(string kind)
    signal pickFileRequested()
    signal urlEdited(string text)
    signal titleEdited(string text)
    /// Return in a text field.
    signal submitted()

    readonly property Item firstField: fields.kind === "url" ? urlField : segments.itemAt(0)

    function focusFirst() {
        if (fields.kind === "url")
            urlField.forceActiveFocus(Qt.TabFocusReason)
        else
            segmentRow.children[kindIndex()].forceActiveFocus(Qt.TabFocusReason)
    }
    function kindIndex() { return fields.kind === "html" ? 1 : fields.kind === "url" ? 2 : 0 }

    spacing: 0

    // 1: the segmented kind selector; arrows move the choice.
    Rectangle {
        objectName: "slotKindSelector"
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Theme.tokens.outline
        Accessible.role: Accessible.PageTabList
        Accessible.name: fields.texts.kindLabel || ""

        Row {
            id: segmentRow
            anchors.fill: parent
            Repeater {
                id: segments
                model: [
                    { key: "markdown", icon: "description" },
                    { key: "html", icon: "code" },
                    { key: "url", icon: "link" }
                ]
                AbstractButton {
                    id: segment
                    required property var modelData
                    required property int index
                    objectName: "slotKind-" + modelData.key
                    readonly property bool selected: fields.kind === modelData.key
                    width: segmentRow.width / 3
                    height: segmentRow.height
                    checkable: false
                    enabled: !fields.busy
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.PageTab
                    Accessible.name: fields.texts[modelData.key] || ""
                    Accessible.checkable: true
                    Accessible.checked: selected
                    KeyNavigation.tab: fields.kind === "url" ? urlField : fileButton
                    Keys.onLeftPressed: if (index > 0) { fields.kindChosen(segments.model[index - 1].key); segments.itemAt(index - 1).forceActiveFocus() }
                    Keys.onRightPressed: if (index < 2) { fields.kindChosen(segments.model[index + 1].key); segments.itemAt(index + 1).forceActiveFocus() }
                    Keys.onReturnPressed: fields.kindChosen(modelData.key)
                    Keys.onEnterPressed: fields.kindChosen(modelData.key)
                    onClicked: fields.kindChosen(modelData.key)

                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 1
                            radius: segment.index === 1 ? 0 : 19
                            color: segment.selected ? Theme.tokens.primaryContainer
                                 : segment.hovered ? Qt.rgba(Theme.tokens.onSurface.r, Theme.tokens.onSurface.g, Theme.tokens.onSurface.b, 0.06)
                                 : "transparent"
                            // Square the inner corners of the two outer segments.
                            Rectangle {
                                visible: segment.index !== 1
                                width: parent.width / 2
                                height: parent.height
                                x: segment.index === 0 ? parent.width / 2 : 0
                                color: parent.color
                            }
                        }
                        Rectangle {
                            visible: segment.index > 0
                            width: 1
                            height: parent.height
                            color: Theme.tokens.outline
                        }
                        Rectangle {
                            visible: segment.visualFocus
                            anchors.fill: parent
                            anchors.margins: 3
                            radius: 16
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.tokens.primary
                        }
                    }
                    contentItem: Item {
                      Row {
                        spacing: 6
                        anchors.centerIn: parent
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Theme.icon(segment.modelData.icon)
                            font.family: Theme.iconFont.family
                            font.pixelSize: 18
                            color: segment.selected ? Theme.tokens.onPrimaryContainer : Theme.tokens.onSurfaceVariant
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: fields.texts[segment.modelData.key] || ""
                            font: Theme.text.labelLarge.font
                            color: segment.selected ? Theme.tokens.onPrimaryContainer : Theme.tokens.onSurface
                        }
                      }
                    }
                }
            }
        }
    }

    // 2
    Item { Layout.preferredHeight: 24 }

    // 3a: the address.
    ColumnLayout {
        visible: fields.kind === "url"
        Layout.fillWidth: true
        spacing: 4
        Text {
            textFormat: Text.PlainText
            Layout.leftMargin: 4
            text: fields.texts.url || ""
            font: Theme.text.labelMedium.font
            color: Theme.tokens.onSurfaceVariant
        }
        TextField {
            id: urlField
            objectName: "slotUrlField"
            Layout.fillWidth: true
            enabled: !fields.busy
            placeholderText: fields.texts.urlHint || ""
            text: fields.urlText
            leftPadding: 40
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            selectByMouse: true
            Accessible.name: fields.texts.url || ""
            Accessible.description: fields.errorText
            KeyNavigation.tab: titleField
            onTextEdited: fields.urlEdited(text)
            onAccepted: fields.submitted()
            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.icon("link")
                font.family: Theme.iconFont.family
                font.pixelSize: 20
                color: Theme.tokens.onSurfaceVariant
            }
        }
    }

    // 3b: the file.
    ColumnLayout {
        visible: fields.kind !== "url"
        Layout.fillWidth: true
        spacing: 6
        Button {
            id: fileButton
            objectName: "slotChooseFileButton"
            Layout.fillWidth: true
            enabled: !fields.busy
            flat: true
            focusPolicy: Qt.StrongFocus
            topPadding: 16
            bottomPadding: 16
            text: fields.fileButtonText
            Accessible.name: fields.fileButtonText
            Accessible.description: fields.errorText
            KeyNavigation.tab: titleField
            Keys.onReturnPressed: if (enabled) clicked()
            Keys.onEnterPressed: if (enabled) clicked()
            onClicked: fields.pickFileRequested()
            background: Rectangle {
                radius: 20
                color: fileButton.hovered || fileButton.visualFocus
                       ? Qt.rgba(Theme.tokens.primary.r, Theme.tokens.primary.g, Theme.tokens.primary.b, 0.08) : "transparent"
                border.width: fileButton.visualFocus ? 2 : 1
                border.color: fileButton.visualFocus ? Theme.tokens.primary : Theme.tokens.outline
            }
            contentItem: Row {
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Theme.icon("folder")
                    font.family: Theme.iconFont.family
                    font.pixelSize: 20
                    color: Theme.tokens.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: fileButton.availableWidth - 28
                    text: fileButton.text
                    elide: Text.ElideMiddle
                    font: Theme.text.labelLarge.font
                    color: Theme.tokens.primary
                }
            }
        }
        Text {
            objectName: "slotPickedPath"
            textFormat: Text.PlainText
            visible: fields.pickedPath.length > 0
            Layout.fillWidth: true
            text: fields.pickedPath
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Theme.text.bodySmall.font
            color: Theme.tokens.onSurfaceVariant
        }
    }

    // The error: under the URL field, or under the file button.
    Text {
        objectName: "slotFormError"
        visible: fields.errorText.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.leftMargin: 4
        text: fields.errorText
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: Theme.text.bodySmall.font
        color: Theme.colorScheme.error
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // 4
    Item { Layout.preferredHeight: 20 }

    // 5
    Text {
        textFormat: Text.PlainText
        Layout.leftMargin: 4
        Layout.bottomMargin: 4
        text: fields.texts.title || ""
        font: Theme.text.labelMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    TextField {
        id: titleField
        objectName: "slotTitleField"
        Layout.fillWidth: true
        enabled: !fields.busy
        placeholderText: fields.texts.title || ""
        text: fields.titleText
        maximumLength: fields.titleMaxLength
        selectByMouse: true
        Accessible.name: fields.texts.title || ""
        onTextEdited: fields.titleEdited(text)
        onAccepted: fields.submitted()
    }
}
