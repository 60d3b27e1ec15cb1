// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

namespace orvanta::app::presenter {

/// One size step of the webcam overlay.
struct ScaleStep {
    double scale;
    const char *label;
};

/// S, M and L, smallest first.
inline constexpr std::array<ScaleStep, 3> kScaleSteps { { { 1.0, "S" }, { 2.0, "M" }, { 3.0, "L" } } };

/// The step nearest to a scale; ties go to the smaller step.
double snapScaleToStep(double scale);

/// Scale a dragged overlay is drawn at.
inline constexpr double kDragScale = 1.04;

/// A top-left position kept inside an area: x in 0 … max(0, W − w), y likewise.
QPointF clampOverlayPosition(QPointF position, const QSizeF &child, const QSizeF &area);

/// The overlay's first position in an area: the initial one when given, else the
/// bottom-right corner inside the margin; clamped either way.
QPointF firstOverlayPosition(
    const std::optional<QPointF> &initial, const QSizeF &child, const QSizeF &area, double margin);

/// The position after the child's size changed, keeping its centre where it was.
QPointF centreKeepingPosition(QPointF position, const QSizeF &oldSize, const QSizeF &newSize);

} // namespace orvanta::app::presenter
