// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/domain/webcamplacementrules.h"

namespace orvanta::app::presenter {

// Decides where the webcam overlay appears and whether a new placement is worth storing. The
// default placement doubles as a marker for "not placed yet", which leaves the choice of the
// starting corner to the caller.
WebcamPlacement defaultWebcamPlacement()
{
    return WebcamPlacement({ .dx = 0.0, .dy = 0.0, .scale = 2.0 });
}

WebcamPlacement shownPlacement(const Workspace *active)
{
    return active ? active->webcamPlacement() : defaultWebcamPlacement();
}

QSizeF overlayBox(double scale)
{
    // Only the circle scales, the label keeps its height: scale 2 gives 336 × 382.
    return { kBaseCameraDiameter * scale, kOverlayLabelHeight + kBaseCameraDiameter * scale };
}

std::optional<QPointF> initialOverlayPosition(const WebcamPlacement &placement)
{
    // A placement at (0, 0) with scale 2 cannot be told from the default, so it also yields none.
    if (placement == defaultWebcamPlacement())
        return std::nullopt;
    return QPointF(placement.dx(), placement.dy());
}

QPointF bottomRightOverlayPosition(const QSizeF &stage, double scale)
{
    const QSizeF box = overlayBox(scale);
    // On a 1280×720 stage at scale 2 this is (912, 306). Nothing is clamped, so a stage smaller
    // than the box plus margin gives negative values.
    return { stage.width() - kOverlayMargin - box.width(), stage.height() - kOverlayMargin - box.height() };
}

std::optional<Workspace> placementSaveTarget(const Workspace *active, const WebcamPlacement &next)
{
    if (!active || active->webcamPlacement() == next)
        return std::nullopt;
    return active->copyWith({ .webcamPlacement = next });
}

} // namespace orvanta::app::presenter
