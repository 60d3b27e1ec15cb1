// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Stage
import Orvanta.Core

// A Markdown slot on the stage: a progress indicator while loading, the error, or the
// rendered document.
Rectangle {
    id: stage
    objectName: "markdownStage"

    /// The slot this stage shows, for its whole life.
    property string slotId
    property alias controller: controller
    /// The document view while one is shown.
    readonly property Item documentView: documentLoader.item

    color: Theme.tokens.surface

    MarkdownStageController {
        id: controller
        slotId: stage.slotId
        maxScroll: stage.documentView
                   ? Math.max(0, stage.documentView.flickable.contentHeight - stage.documentView.flickable.height)
                   : 0
        onJumpTo: (y) => {
            jumpAnimation.stop()
            if (stage.documentView)
                stage.documentView.flickable.contentY = y
        }
        onAnimateTo: (y) => {
            jumpAnimation.stop()
            jumpAnimation.to = y
            jumpAnimation.start()
        }
    }

    NumberAnimation {
        id: jumpAnimation
        target: stage.documentView ? stage.documentView.flickable : null
        property: "contentY"
        duration: 180
        easing.type: Easing.OutCubic
        onFinished: controller.jumpFinished()
    }

    BusyIndicator {
        objectName: "markdownStageLoading"
        anchors.centerIn: parent
        visible: controller.loading && !controller.hasError
        running: visible
    }

    Column {
        objectName: "markdownStageError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 560)
        spacing: 12
        visible: controller.hasError

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Theme.icon("error")
            font.family: Theme.iconFont.family
            font.pixelSize: 48
            color: Theme.colorScheme.error
        }
        Text {
            objectName: "markdownStageErrorTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: controller.errorTitle
            font: Theme.text.titleLarge.font
            color: Theme.text.titleLarge.color
        }
        Text {
            objectName: "markdownStageErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: controller.errorText
            font: Theme.text.bodySmall.font
            color: Theme.text.bodySmall.color
        }
    }

    Loader {
        id: documentLoader
        anchors.fill: parent
        active: !controller.loading && !controller.hasError
        sourceComponent: MarkdownView {
            objectName: "markdownView"
            markdown: controller.content
            sourcePath: controller.sourcePath
            surface: Theme.tokens.surface
            onSurface: Theme.tokens.onSurface
            onSurfaceVariant: Theme.tokens.onSurfaceVariant
            primary: Theme.tokens.primary
            surfaceContainer: Theme.tokens.surfaceContainer
            outline: Theme.tokens.outline
        }
    }

    Connections {
        target: stage.documentView ? stage.documentView.binding : null
        function onMeasured() {
            if (stage.documentView.width > 0)
                controller.layoutMeasured(stage.documentView.headingOffsets,
                                          stage.documentView.repeatedHeadingOffsets)
        }
    }
    Connections {
        target: stage.documentView ? stage.documentView.flickable : null
        function onContentYChanged() {
            controller.scrolled(stage.documentView.flickable.contentY)
        }
    }
}
