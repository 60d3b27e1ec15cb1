// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.App

// Asks the user to type the workspace's name before it is removed from the app.
Dialog {
    id: dialog

    property alias workspaceName: state.workspaceName
    property alias lastWorkspace: state.lastWorkspace
    property alias confirmation: state
    /// Error colours; bound to the theme by whoever opens the dialog.
    property color errorColor: "#B3261E"
    property color errorContainerColor: "#F9DEDC"

    /// The answer: true to delete.
    signal answered(bool confirmed)

    modal: true
    title: state.title
    width: 440
    onOpened: nameField.forceActiveFocus()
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
            color: dialog.errorContainerColor
            implicitHeight: warning.implicitHeight + 24
            Label {
                id: warning
                anchors.fill: parent
                anchors.margins: 12
                wrapMode: Text.WordWrap
                text: state.lastWorkspaceWarning
            }
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: state.explanation
        }
        TextField {
            id: nameField
            objectName: "confirmNameField"
            Layout.fillWidth: true
            Layout.topMargin: 12
            placeholderText: state.workspaceName
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            objectName: "deleteButton"
            text: "Delete"
            enabled: state.canDelete
            palette.button: dialog.errorColor
            palette.buttonText: "white"
            onClicked: {
                dialog.answered(true)
                dialog.close()
            }
        }
    }
}
