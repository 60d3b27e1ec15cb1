// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Sidebar

// "Edit slot": the slot's kind, source and title.
SlotSheet {
    objectName: "editSlotSheet"

    function openFor(slotId) {
        if (controller.beginEdit(slotId))
            open()
    }
}
