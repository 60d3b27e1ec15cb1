// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter

// Fills its area and holds one child that the pointer drags around, kept inside the area.
// The child's box is the drag area; the pointer reaches what lies beneath it too.
Item {
    id: overlay

    /// The child's size (its box for placing and clamping).
    property real childWidth: 0
    property real childHeight: 0
    property real margin: 0
    /// A point, or null for the bottom-right corner inside the margin.
    property var initialPosition: null
    /// Hidden: the child stays in place and alive but is neither drawn nor hit.
    property bool shown: true
    default property alias content: box.data

    /// The child's top edge in the area.
    readonly property real childY: placement.y

    signal dragEnded(real x, real y)

    DraggableOverlayState {
        id: placement
        area: Qt.size(overlay.width, overlay.height)
        childSize: Qt.size(overlay.childWidth, overlay.childHeight)
        margin: overlay.margin
        initialPosition: overlay.initialPosition
        onDragEnded: (x, y) => overlay.dragEnded(x, y)
    }

    Item {
        id: box
        objectName: "draggableBox"
        x: placement.x
        y: placement.y
        width: overlay.childWidth
        height: overlay.childHeight
        visible: overlay.shown && placement.placed
        scale: placement.dragging ? 1.04 : 1.0
        Behavior on scale { NumberAnimation { duration: 120 } }

        HoverHandler {
            cursorShape: placement.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }
        DragHandler {
            id: drag
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromItems | PointerHandler.ApprovesTakeOverByAnything
            onActiveChanged: active ? placement.beginDrag() : placement.endDrag()
            onCanceled: placement.cancelDrag()
            onTranslationChanged: placement.dragTo(translation.x, translation.y)
        }
    }
}
