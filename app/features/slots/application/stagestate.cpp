// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/stagestate.h"

namespace orvanta::app::slot {

void StageScrollOffsetProvider::set(double offset)
{
    // Exact comparison: setting the stored offset again emits nothing.
    if (m_value == offset)
        return;
    m_value = offset;
    Q_EMIT changed();
}

void StageHeadingOffsetsProvider::setOffsets(QMap<QString, double> offsets)
{
    if (m_value == offsets)
        return;
    m_value = std::move(offsets);
    Q_EMIT changed();
}

std::optional<double> PreservedSlotScrollOffsetProvider::offsetFor(const QString &slotId) const
{
    // An offset stored as 0 is still returned; nullopt means only that the slot has no entry.
    if (auto it = m_value.constFind(slotId); it != m_value.constEnd())
        return *it;
    return std::nullopt;
}

void PreservedSlotScrollOffsetProvider::setFor(const QString &slotId, double offset)
{
    // A missing slot reads as -1 here, so contains() is needed for a first offset of -1 to be
    // stored and signalled.
    if (m_value.value(slotId, -1) == offset && m_value.contains(slotId))
        return;
    m_value.insert(slotId, offset);
    Q_EMIT changed();
}

void UrlSlotReloadStateProvider::set(const QString &slotId, UrlReloadState state)
{
    // A missing slot reads as a default state; contains() lets a first, default-valued state
    // through.
    if (m_states.value(slotId) == state && m_states.contains(slotId))
        return;
    m_states.insert(slotId, std::move(state));
    Q_EMIT changed(slotId);
}

void SlotCounter::bump(const QString &slotId)
{
    m_values[slotId] += 1;
    Q_EMIT bumped(slotId);
}

} // namespace orvanta::app::slot
