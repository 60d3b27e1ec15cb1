// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Presenter
import Orvanta.Core

// A surface-coloured area with the presenter's initials on a square plate in the middle.
Rectangle {
    id: cover
    objectName: "initialsCover"
    /// Side limits of the plate; the plate is half the shorter side within them.
    property real minimumPlate: 180
    property real maximumPlate: 480
    property real plateRadius: 0
    readonly property real plateSide: Math.max(minimumPlate, Math.min(maximumPlate, Math.min(width, height) / 2))

    color: Theme.tokens.surface

    PresenterInitialsPlate {
        anchors.centerIn: parent
        size: cover.plateSide
        radius: cover.plateRadius
        displayName: Identity.presenterDisplayName
    }
}
