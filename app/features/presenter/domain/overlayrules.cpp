// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/domain/overlayrules.h"

#include <algorithm>
#include <cmath>

namespace orvanta::app::presenter {

// Computes the webcam overlay's size step and position from plain values, without any state. A
// first position and a dragged one go through the same clamp, while recentring after a resize
// returns an unclamped point.
double snapScaleToStep(double scale)
{
    double best = kScaleSteps[0].scale;
    double bestDistance = std::abs(scale - best);
    for (std::size_t i = 1; i < kScaleSteps.size(); ++i) {
        const double distance = std::abs(scale - kScaleSteps[i].scale);
        // The strict comparison keeps the earlier step on a tie: 1.5 is 0.5 away from both 1.0 and
        // 2.0 and gives 1.0.
        if (distance < bestDistance) {
            best = kScaleSteps[i].scale;
            bestDistance = distance;
        }
    }
    return best;
}

QPointF clampOverlayPosition(QPointF position, const QSizeF &child, const QSizeF &area)
{
    // std::clamp needs its upper bound at or above the lower one. A child 500 wide in an area 400
    // wide would give -100, so the bound becomes 0 and the child sits at the left edge.
    return { std::clamp(position.x(), 0.0, std::max(0.0, area.width() - child.width())),
        std::clamp(position.y(), 0.0, std::max(0.0, area.height() - child.height())) };
}

QPointF firstOverlayPosition(
    const std::optional<QPointF> &initial, const QSizeF &child, const QSizeF &area, double margin)
{
    const QPointF corner(area.width() - child.width() - margin, area.height() - child.height() - margin);
    return clampOverlayPosition(initial.value_or(corner), child, area);
}

QPointF centreKeepingPosition(QPointF position, const QSizeF &oldSize, const QSizeF &newSize)
{
    // Growing from 168 to 336 wide moves the left edge by -84.
    return position
        + QPointF((oldSize.width() - newSize.width()) / 2.0, (oldSize.height() - newSize.height()) / 2.0);
}

} // namespace orvanta::app::presenter
