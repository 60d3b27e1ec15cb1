// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// One permission: title with its badge, the explanation, and on the right the controls
// and the status chip for its grant (all decided in C++).
RowLayout {
    id: row
    property var model
    property int rowIndex

    spacing: 16

    /// Focuses the row's request button while it is not answered; false otherwise.
    function focusRequest() {
        // By text, not visibility: the step may still be fading in.
        if (primary.text === "")
            return false
        primary.forceActiveFocus()
        return true
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 8
            Text {
                textFormat: Text.PlainText
                text: row.model.title
                font: Theme.text.titleSmall.font
                color: Theme.tokens.onSurface
            }
            Rectangle {
                implicitWidth: badge.implicitWidth + 12
                implicitHeight: badge.implicitHeight + 4
                radius: 4
                color: row.model.optional ? Theme.tokens.surfaceContainerHigh : Theme.tokens.primaryContainer
                Text {
                    id: badge
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: row.model.badge
                    font: Theme.text.labelSmall.font
                    color: row.model.optional ? Theme.tokens.onSurfaceVariant : Theme.tokens.onPrimaryContainer
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.model.text
            wrapMode: Text.Wrap
            font: Theme.text.bodySmall.font
            color: Theme.text.bodySmall.color
        }
    }

    OnboardingButton {
        id: primary
        objectName: "permissionPrimary" + row.rowIndex
        visible: row.model.primaryButton !== ""
        text: row.model.primaryButton
        onClicked: Onboarding.requestPermission(row.rowIndex)
    }
    OnboardingButton {
        id: skip
        objectName: "permissionSkip" + row.rowIndex
        visible: row.model.skipButton !== ""
        kind: "text"
        text: row.model.skipButton
        onClicked: Onboarding.skipPermission(row.rowIndex)
    }
    OnboardingButton {
        id: openSettings
        objectName: "permissionOpenSettings" + row.rowIndex
        visible: row.model.openSettingsButton !== ""
        kind: "outlined"
        text: row.model.openSettingsButton
        onClicked: Onboarding.openPermissionSettings(row.rowIndex)
    }
    OnboardingButton {
        id: retry
        objectName: "permissionRetry" + row.rowIndex
        visible: row.model.retryButton !== ""
        kind: "text"
        text: row.model.retryButton
        onClicked: Onboarding.requestPermission(row.rowIndex)
    }
    StatusChip {
        objectName: "permissionChip" + row.rowIndex
        label: row.model.chipLabel
        iconName: row.model.chipIcon
        colorRole: row.model.chipColorRole
        backgroundRole: row.model.chipBackgroundRole
    }
}
