// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// Step 1: the presenter's name and title, both optional.
ColumnLayout {
    id: step
    spacing: 20
    function activate() { nameField.input.forceActiveFocus() }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.identityTitle
        wrapMode: Text.Wrap
        font: Theme.text.headlineMedium.font
        color: Theme.text.headlineMedium.color
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Onboarding.texts.identityText
        wrapMode: Text.Wrap
        font: Theme.text.bodyMedium.font
        color: Theme.tokens.onSurfaceVariant
    }
    OnboardingField {
        id: nameField
        objectName: "displayNameField"
        Layout.fillWidth: true
        label: Onboarding.texts.displayNameLabel
        mark: Onboarding.texts.optionalMark
        helper: Onboarding.texts.optionalHelper
        hint: Onboarding.texts.displayNameHint
        input.objectName: "displayNameInput"
        Component.onCompleted: text = OnboardingNotifier.presenterDisplayName
        onEdited: text => OnboardingNotifier.setPresenterDisplayName(text)
        onAccepted: titleField.input.forceActiveFocus()
    }
    OnboardingField {
        id: titleField
        Layout.fillWidth: true
        label: Onboarding.texts.titleLabel
        mark: Onboarding.texts.optionalMark
        helper: Onboarding.texts.optionalHelper
        hint: Onboarding.texts.titleHint
        input.objectName: "titleInput"
        Component.onCompleted: text = OnboardingNotifier.presenterTitle
        onEdited: text => OnboardingNotifier.setPresenterTitle(text)
    }
}
