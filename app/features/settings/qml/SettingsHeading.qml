// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Core

// A heading with its explanation below, as every settings page and group starts.
ColumnLayout {
    id: heading
    readonly property QtObject theme: ThemeScope.theme
    property string title
    property string text
    /// "page" for a page heading, "group" for a group title.
    property string level: "page"
    property color titleColor: theme.tokens.onSurface

    spacing: 4
    Layout.fillWidth: true
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: heading.title
        wrapMode: Text.Wrap
        font.family: heading.theme.text.titleLarge.font.family
        font.pixelSize: heading.level === "page" ? 22 : 16
        font.weight: 700
        color: heading.titleColor
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        textFormat: Text.PlainText
        visible: heading.text.length > 0
        Layout.fillWidth: true
        text: heading.text
        wrapMode: Text.Wrap
        font.family: heading.theme.text.bodyMedium.font.family
        font.pixelSize: 13
        color: heading.theme.tokens.onSurfaceVariant
    }
}
