// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Stage

// The active slot on the stage. A new key means a new stage instance, so each stage
// belongs to one slot for its whole life.
Item {
    id: slotStage
    objectName: "slotStage"

    property alias binding: binding
    /// The stage instance on screen (MarkdownStage, WebStage or EmptyStage).
    readonly property Item stage: loader.item

    SlotStageBinding {
        id: binding
        onKeyChanged: slotStage.load()
    }

    Loader {
        id: loader
        anchors.fill: parent
        onLoaded: {
            // An edited source of the same slot reaches the page it shows.
            if (binding.kind === "web")
                item.pageUrl = Qt.binding(() => binding.pageUrl)
        }
    }

    function load() {
        if (binding.kind === "markdown")
            loader.setSource("MarkdownStage.qml", { slotId: binding.slotId })
        else if (binding.kind === "web")
            loader.setSource("WebStage.qml", { slotId: binding.slotId, urlSlot: binding.urlSlot,
                                               pageUrl: binding.pageUrl })
        else
            loader.setSource("EmptyStage.qml", { title: binding.emptyTitle, body: binding.emptyBody })
    }

    Component.onCompleted: load()
}
