// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace orvanta::app::presenter {

/// Diameter of the webcam circle at scale 1.
inline constexpr double kBaseCameraDiameter = 168.0;
/// Height of the name and title under the circle, with its spacing.
inline constexpr double kOverlayLabelHeight = 46.0;
/// Distance of the overlay's default corner from the stage's right and bottom edges.
inline constexpr double kOverlayMargin = 32.0;

/// dx 0, dy 0, scale 2.0.
WebcamPlacement defaultWebcamPlacement();

/// The placement on screen: the active workspace's, or the default without one.
WebcamPlacement shownPlacement(const Workspace *active);

/// The overlay's box at a scale, used for its first position and for clamping.
QSizeF overlayBox(double scale);

/// Where the overlay starts: none for exactly the default placement (it starts in the
/// bottom-right corner), otherwise (dx, dy) within the stage area.
std::optional<QPointF> initialOverlayPosition(const WebcamPlacement &placement);

/// Top-left of the overlay in the bottom-right corner of a stage, inside the margin.
QPointF bottomRightOverlayPosition(const QSizeF &stage, double scale);

/// The workspace to store for a new placement, or none when nothing is to be saved (no
/// active workspace, or the placement equals the stored one in all three values).
std::optional<Workspace> placementSaveTarget(const Workspace *active, const WebcamPlacement &next);

} // namespace orvanta::app::presenter
