// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Sidebar
import Orvanta.Core

// The dialog both slot sheets are: the form, Cancel and Save. Escape cancels; Return in a
// field saves when Save is enabled.
SheetFrame {
    id: sheet

    property alias controller: controller

    titleName: "slotSheetTitle"
    titleBottomPadding: 16
    cornerRadius: 12
    contentWidth: 440
    title: controller.sheetTitle

    onOpened: form.focusFirst()
    onClosed: controller.end()

    SlotSheetController {
        id: controller
        onFinished: sheet.close()
    }

    contentItem: SlotFormFields {
        id: form
        kind: controller.kind
        pickedPath: controller.pickedPath
        fileButtonText: controller.fileButtonText
        urlText: controller.urlText
        titleText: controller.titleText
        errorText: controller.errorText
        titleMaxLength: controller.titleMaxLength
        busy: controller.saving || controller.picking
        texts: controller.texts
        onKindChosen: (kind) => controller.setKind(kind)
        onPickFileRequested: controller.pickFile()
        onUrlEdited: (text) => controller.setUrlText(text)
        onTitleEdited: (text) => controller.setTitleText(text)
        onSubmitted: if (controller.canSave) controller.save()
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8
            SheetButton {
                id: cancelButton
                objectName: "slotSheetCancel"
                kind: "text"
                text: controller.texts.cancel
                onClicked: sheet.close()
            }
            SheetButton {
                id: saveButton
                objectName: "slotSheetSave"
                kind: "filled"
                text: controller.texts.save
                enabled: controller.canSave
                onClicked: controller.save()
                // While saving: a small white progress ring instead of the word.
                BusyIndicator {
                    objectName: "slotSheetSaving"
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    padding: 0
                    visible: controller.saving
                    running: visible
                    Material.accent: "white"
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: saveButton.text
                    opacity: controller.saving ? 0 : (saveButton.enabled ? 1 : 0.6)
                    font: saveButton.font
                    color: saveButton.foreground
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
