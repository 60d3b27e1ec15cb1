// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// Version, build information, the licence and the credits.
ScrollView {
    id: page
    objectName: "aboutSection"
    readonly property QtObject theme: ThemeScope.theme
    contentWidth: availableWidth
    clip: true

    AboutSectionModel { id: about }

    component GroupTitle: Text {
        font.family: "Inter"
        font.pixelSize: 15
        font.weight: 700
        color: page.theme.tokens.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Line: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.family: "Inter"
        font.pixelSize: 13
        color: page.theme.tokens.onSurfaceVariant
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: page.theme.tokens.outlineVariant
    }

    ColumnLayout {
        x: 48
        y: 32
        width: page.availableWidth - 96
        spacing: 12

        SettingsHeading {
            title: "About"
            text: "Version and licensing information for this build."
        }
        GroupTitle { text: "Version" }
        Text {
            objectName: "aboutVersion"
            textFormat: Text.PlainText
            text: about.version
            font.family: "Inter"
            font.pixelSize: 15
            color: page.theme.tokens.onSurface
        }
        Line { text: about.identifier }
        Divider {}
        GroupTitle { text: "Build info" }
        Repeater {
            model: about.buildInfo
            delegate: Line { required property string modelData; text: modelData }
        }
        Divider {}
        GroupTitle { text: "License" }
        ProgressBar {
            visible: about.licenseLoading
            indeterminate: true
            Layout.fillWidth: true
        }
        Line {
            visible: about.licenseError.length > 0
            text: about.licenseError
            color: page.theme.tokens.recording
        }
        TextEdit {
            objectName: "licenseText"
            textFormat: TextEdit.PlainText
            visible: about.licenseText.length > 0
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            activeFocusOnTab: true
            wrapMode: Text.Wrap
            text: about.licenseText
            font.family: "JetBrains Mono"
            font.pixelSize: 11
            color: page.theme.tokens.onSurfaceVariant
            selectionColor: page.theme.tint(page.theme.tokens.primary, 0.3)
            Accessible.name: "License"
        }
        Divider {}
        GroupTitle { text: "Credits" }
        Line { text: "Open-source libraries this app depends on:" }
        Repeater {
            model: about.credits
            delegate: Line { required property string modelData; text: modelData }
        }
        Item { Layout.preferredHeight: 32 }
    }
}
