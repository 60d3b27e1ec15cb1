// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// Step 3: the three permission checks in one bordered card.
ColumnLayout {
    id: step
    spacing: 20
    /// Every row is answered: the screen moves the focus to Next.
    signal answered()

    function activate() { focusFirstRequest() }
    // The keyboard goes from one unanswered row to the next, then to Next.
    function focusFirstRequest() {
        for (let i = 0; i < rowsRepeater.count; ++i) {
            if (rowsRepeater.itemAt(i).row.focusRequest())
                return
        }
        step.answered()
    }

    function focusInside(item) {
        for (let i = item; i; i = i.parent) {
            if (i === card)
                return true
        }
        return false
    }
    // An answer rebuilds the rows and drops the focused button; keep the keyboard in the card.
    function refocusIfLost() {
        const focused = step.Window.activeFocusItem
        if (OnboardingNotifier.stepIndex === 2 && (!focused || !step.focusInside(focused)))
            step.focusFirstRequest()
    }
    Connections {
        target: Onboarding
        function onDraftChanged() { Qt.callLater(step.refocusIfLost) }
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.permissionsTitle
        wrapMode: Text.Wrap
        font: Theme.text.headlineMedium.font
        color: Theme.text.headlineMedium.color
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.permissionsText
        wrapMode: Text.Wrap
        font: Theme.text.bodyMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    Rectangle {
        id: card
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight + 8
        radius: 12
        color: Theme.tokens.surfaceContainer
        border.width: 1
        border.color: Theme.tokens.outlineVariant

        Item {
            anchors.fill: parent
            ColumnLayout {
                id: rows
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 4
                spacing: 0
                Repeater {
                    id: rowsRepeater
                    model: Onboarding.permissionRows
                    ColumnLayout {
                        required property var modelData
                        required property int index
                        property alias row: permissionRow
                        Layout.fillWidth: true
                        spacing: 0
                        Rectangle {
                            visible: index > 0
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: Theme.tokens.outlineVariant
                        }
                        PermissionRow {
                            id: permissionRow
                            Layout.fillWidth: true
                            Layout.margins: 16
                            model: modelData
                            rowIndex: index
                        }
                    }
                }
            }
        }
    }
}
