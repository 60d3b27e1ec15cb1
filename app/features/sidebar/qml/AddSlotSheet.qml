// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Sidebar

// "Add a slot": a Markdown or HTML file, or an https address, for the active workspace.
SlotSheet {
    objectName: "addSlotSheet"

    function openAdd() {
        controller.beginAdd()
        open()
    }
}
