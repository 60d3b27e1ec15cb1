// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Settings
import Orvanta.Core

// A branding image scaled to cover, or its placeholder when there is none or it cannot be
// drawn. round: a circle (avatar); otherwise rounded corners (logo).
Item {
    id: preview
    readonly property QtObject theme: ThemeScope.theme
    property string path
    property string placeholder
    property bool round: false
    property color placeholderFill: theme.tokens.surfaceContainerHigh
    property color placeholderInk: theme.tokens.customerLogo
    property int placeholderSize: 28

    readonly property bool showsImage: path.length > 0 && image.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        radius: preview.round ? width / 2 : 8
        color: preview.placeholderFill
        border.width: 1
        border.color: preview.theme.tokens.outline
        visible: !preview.showsImage
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: preview.placeholder
            font.family: "Manrope"
            font.pixelSize: preview.placeholderSize
            font.weight: 700
            color: preview.placeholderInk
        }
    }
    RoundedImage {
        id: image
        objectName: "brandingImage"
        anchors.fill: parent
        source: preview.path.length > 0 ? "file://" + preview.path : ""
        cornerRadius: preview.round ? width / 2 : 8
    }
}
