// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/application/draggableoverlaystate.h"

#include "features/presenter/domain/overlayrules.h"

#include <utility>

namespace orvanta::app {

using namespace presenter;

// Keeps an overlay's top-left point inside its area while the area, the child's size and the
// pointer change. Every move goes through setPosition, which signals only real changes. The
// position stays empty until area and child both have a size; layout then places the overlay once
// and afterwards only clamps it. A drag is beginDrag, a run of dragTo calls, then endDrag or
// cancelDrag.
void DraggableOverlayState::setArea(const QSizeF &area)
{
    if (m_area == area)
        return;
    m_area = area;
    Q_EMIT areaChanged();
    layout();
}

void DraggableOverlayState::setChildSize(const QSizeF &size)
{
    if (m_child == size)
        return;
    const QSizeF old = std::exchange(m_child, size);
    Q_EMIT childSizeChanged();
    // Growing from 100x100 to 200x200 at (300, 300) moves the overlay to (250, 250). That point
    // can lie outside the area, so layout still has to clamp it.
    if (m_position && !old.isEmpty())
        setPosition(centreKeepingPosition(*m_position, old, size));
    layout();
}

void DraggableOverlayState::setMargin(double margin)
{
    if (m_margin == margin)
        return;
    // No layout follows, because the margin counts only for the first placement.
    m_margin = margin;
    Q_EMIT marginChanged();
}

QVariant DraggableOverlayState::initialPosition() const
{
    return m_initial ? QVariant(*m_initial) : QVariant();
}

void DraggableOverlayState::setInitialPosition(const QVariant &position)
{
    std::optional<QPointF> next;
    if (position.isValid() && !position.isNull())
        next = position.toPointF();
    if (m_initial == next)
        return;
    m_initial = next;
    Q_EMIT initialPositionChanged();
}

void DraggableOverlayState::layout()
{
    // Nothing to place into before the first layout gives the area a size.
    if (m_area.isEmpty() || m_child.isEmpty())
        return;
    if (!m_position)
        setPosition(firstOverlayPosition(m_initial, m_child, m_area, m_margin));
    else
        setPosition(clampOverlayPosition(*m_position, m_child, m_area));
}

void DraggableOverlayState::setPosition(QPointF position)
{
    // The first placement signals even at (0, 0): x and y read the same as before, but placed has
    // changed.
    const bool wasPlaced = m_position.has_value();
    if (wasPlaced && *m_position == position)
        return;
    m_position = position;
    Q_EMIT positionChanged();
}

void DraggableOverlayState::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    Q_EMIT draggingChanged();
}

void DraggableOverlayState::beginDrag()
{
    m_lastTranslation = {};
    setDragging(true);
}

void DraggableOverlayState::dragTo(double translationX, double translationY)
{
    if (!m_dragging || !m_position)
        return;
    const QPointF translation(translationX, translationY);
    // Translations are totals since the pan began, so only the difference is applied: totals of 10
    // and then 25 move the overlay by 10 and then 15. A shift made by layout during the drag is
    // thereby kept.
    const QPointF movement = translation - std::exchange(m_lastTranslation, translation);
    setPosition(clampOverlayPosition(*m_position + movement, m_child, m_area));
}

void DraggableOverlayState::endDrag()
{
    if (!m_dragging)
        return;
    // Cleared before dragEnded goes out, so its handlers already see dragging as false.
    setDragging(false);
    if (m_position)
        Q_EMIT dragEnded(m_position->x(), m_position->y());
}

void DraggableOverlayState::cancelDrag()
{
    setDragging(false);
}

} // namespace orvanta::app
