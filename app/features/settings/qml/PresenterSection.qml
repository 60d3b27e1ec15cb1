// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// The global presenter identity: overlay preview, name, title and avatar.
ScrollView {
    id: page
    objectName: "presenterSection"
    readonly property QtObject theme: ThemeScope.theme
    contentWidth: availableWidth
    clip: true

    PresenterSettingsModel { id: presenter }

    ColumnLayout {
        x: 48
        y: 32
        width: page.availableWidth - 96
        spacing: 20

        SettingsHeading {
            title: "Presenter"
            text: "Your on-camera identity. All fields are optional — leaving them blank hides the overlay during recordings."
        }

        // Overlay preview.
        Rectangle {
            objectName: "overlayPreview"
            Layout.fillWidth: true
            Layout.maximumWidth: 520
            Layout.preferredHeight: 120
            radius: 12
            color: page.theme.tokens.surfaceContainer
            border.width: 1
            border.color: page.theme.tokens.outline
            RowLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 16
                BrandingPreview {
                    Layout.preferredWidth: 80
                    Layout.preferredHeight: 80
                    round: true
                    path: presenter.avatarPath
                    placeholder: presenter.avatarPath.length > 0 ? "" : presenter.shownInitials
                    placeholderFill: page.theme.tokens.presenterAvatar
                    placeholderInk: page.theme.tokens.presenterName
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "previewName"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: presenter.shownName
                        elide: Text.ElideRight
                        font.family: page.theme.text.titleLarge.font.family
                        font.pixelSize: 20
                        font.weight: 700
                        color: page.theme.tokens.presenterName
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: presenter.title.length > 0
                        Layout.fillWidth: true
                        text: presenter.title
                        elide: Text.ElideRight
                        font.family: "Inter"
                        font.pixelSize: 14
                        color: page.theme.tokens.presenterTitle
                    }
                }
            }
        }

        SettingsField {
            objectName: "displayNameField"
            label: "Display name"
            helper: "Shown in the webcam overlay during recordings."
            value: presenter.displayName
            error: presenter.displayNameError
            onEdited: text => presenter.setDisplayName(text)
        }
        SettingsField {
            objectName: "titleField"
            label: "Professional title"
            helper: "e.g. Senior Consultant, Lead Architect"
            value: presenter.title
            error: presenter.titleError
            onEdited: text => presenter.setTitle(text)
        }

        // Avatar.
        SettingsHeading {
            level: "group"
            title: "Avatar"
            text: "PNG or JPG, max 1 MB. Displayed as a circular crop in the webcam overlay."
        }
        RowLayout {
            spacing: 16
            BrandingPreview {
                objectName: "avatarPreview"
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                round: true
                path: presenter.avatarPath
                placeholder: presenter.avatarInitials
                placeholderFill: page.theme.tokens.presenterAvatar
                placeholderInk: page.theme.tokens.presenterName
                placeholderSize: 32
            }
            SettingsButton {
                objectName: "uploadAvatar"
                iconName: "upload"
                text: presenter.avatarPath.length > 0 ? "Replace avatar" : "Upload avatar"
                onClicked: presenter.pickAvatar()
            }
            SettingsButton {
                objectName: "removeAvatar"
                visible: presenter.avatarPath.length > 0
                kind: "text"
                iconName: "delete"
                text: "Remove avatar"
                accent: page.theme.tokens.recording
                onClicked: presenter.removeAvatar()
            }
        }
        Item { Layout.preferredHeight: 32 }
    }
}
