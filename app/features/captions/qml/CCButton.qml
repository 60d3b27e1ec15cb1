// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls

// Closed-caption button with the caption locale under it. Colours come from the theme
// tokens the hosting control bar passes in.
Column {
    id: button
    objectName: "ccButton"

    property bool captionsOn: false
    property string localeLabel: ""
    property string tooltip: ""
    /// Theme tokens `primary` and `onSurfaceVariant`.
    property color primaryColor: "#3F51B5"
    property color onSurfaceVariantColor: "#5B5E66"
    readonly property color contentColor: captionsOn ? primaryColor : onSurfaceVariantColor

    signal pressed()

    spacing: 0

    ToolButton {
        id: icon
        objectName: "ccButtonIcon"
        // A click must not take the keyboard: Space stays with the window's shortcuts.
        focusPolicy: Qt.NoFocus
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: Math.max(40, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
        contentItem: Text {
            textFormat: Text.PlainText
            text: "\ue01c" // closed_caption
            font.family: "Material Icons"
            font.pixelSize: 24
            color: button.contentColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.visible: hovered && button.tooltip.length > 0
        ToolTip.text: button.tooltip
        ToolTip.delay: 500
        onClicked: button.pressed()
    }
    Text {
        objectName: "ccLocaleLabel"
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: button.localeLabel
        font.family: "Inter"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.5
        color: button.contentColor
    }
}
