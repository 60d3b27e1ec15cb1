// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Workspace
import Orvanta.Core

// Asks the user to type the workspace's name before it is removed from the app. Drawn in
// the theme of the page it is declared in.
DialogFrame {
    id: dialog

    property alias workspaceName: state.workspaceName
    property alias lastWorkspace: state.lastWorkspace
    property alias confirmation: state

    /// The answer: true to delete.
    signal answered(bool confirmed)

    title: state.title
    width: 440
    onOpened: {
        nameField.text = ""
        nameField.forceActiveFocus()
    }
    onRejected: answered(false)

    NameTypeConfirmation {
        id: state
        typed: nameField.text
    }


    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            visible: state.lastWorkspace
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            radius: 8
            color: dialog.theme.tint(dialog.theme.colorScheme.error, 0.14)
            implicitHeight: warning.implicitHeight + 24
            Label {
                id: warning
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.margins: 12
                wrapMode: Text.WordWrap
                text: state.lastWorkspaceWarning
                color: dialog.theme.tokens.onSurface
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: state.explanation
            color: dialog.theme.tokens.onSurfaceVariant
        }
        TextField {
            id: nameField
            objectName: "confirmNameField"
            Layout.fillWidth: true
            Layout.topMargin: 12
            placeholderText: state.workspaceName
            color: dialog.theme.tokens.onSurface
            Material.accent: dialog.theme.tokens.primary
            selectByMouse: true
            Accessible.name: "Workspace name to confirm"
            Keys.onReturnPressed: if (state.canDelete) deleteButton.clicked()
            Keys.onEnterPressed: if (state.canDelete) deleteButton.clicked()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            flat: true
            font.capitalization: Font.MixedCase
            Material.foreground: dialog.theme.tokens.primary
            Accessible.name: text
            Layout.bottomMargin: 16
            onClicked: dialog.reject()
        }
        Button {
            id: deleteButton
            objectName: "deleteButton"
            text: "Delete"
            enabled: state.canDelete
            Accessible.name: text
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            contentItem: Text {
                textFormat: Text.PlainText
                text: deleteButton.text
                font.family: "Inter"
                font.pixelSize: 14
                font.weight: 600
                color: deleteButton.enabled ? "#FFFFFF" : dialog.theme.tokens.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitWidth: 88
                implicitHeight: 40
                radius: 20
                color: deleteButton.enabled ? dialog.theme.colorScheme.error : dialog.theme.tokens.surfaceContainerHighest
                border.width: deleteButton.visualFocus ? 2 : 0
                border.color: dialog.theme.tokens.onSurface
            }
            onClicked: {
                dialog.answered(true)
                dialog.close()
            }
        }
    }
}
