// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Stage

// A rendered Markdown document in a scroll view: 96/64/96/96 margins, a 720 column.
Rectangle {
    id: view

    property alias markdown: binding.markdown
    property alias sourcePath: binding.sourcePath
    property alias headingOffsets: binding.headingOffsets
    property alias repeatedHeadingOffsets: binding.repeatedHeadingOffsets
    property alias binding: binding
    property alias flickable: flick
    property alias contentY: flick.contentY
    property alias surface: view.color
    property alias onSurface: binding.onSurface
    property alias onSurfaceVariant: binding.onSurfaceVariant
    property alias primary: binding.primary
    property alias surfaceContainer: binding.surfaceContainer
    property alias outline: binding.outline

    readonly property real topMargin: 64
    readonly property real columnWidth: Math.min(720, width - 96 - 96)

    color: "#F7F7F5"

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: text.height + view.topMargin + 96
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        DocumentCanvas {
            id: text
            objectName: "markdownText"
            x: Math.max(96, (flick.width - width) / 2)
            y: view.topMargin
            width: view.columnWidth
            height: implicitHeight
            visibleArea: Qt.rect(0, flick.contentY - y, width, flick.height)
            selectionColor: Qt.rgba(binding.primary.r, binding.primary.g, binding.primary.b, 0.25)
            selectedTextColor: binding.onSurface
        }
    }

    MarkdownDocumentBinding {
        id: binding
        target: text
    }
}
