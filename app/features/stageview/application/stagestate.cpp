// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stageview/application/stagestate.h"

#include "core/state/valueholder.h"

namespace orvanta::app::stageview {

// Updates the stage's in-memory view state: scroll offsets, heading offsets and URL reload states.
// Setters hand the new value to a helper and emit changed only when it returns true. The reload
// signal also carries the slot id, so a listener can skip other slots.
void StageScrollOffsetProvider::set(double offset)
{
    if (assignIfChanged(m_value, offset))
        Q_EMIT changed();
}

void StageHeadingOffsetsProvider::setOffsets(QMap<QString, double> offsets)
{
    if (assignIfChanged(m_value, std::move(offsets)))
        Q_EMIT changed();
}

std::optional<double> PreservedSlotScrollOffsetProvider::offsetFor(const QString &slotId) const
{
    if (auto it = m_value.constFind(slotId); it != m_value.constEnd())
        return *it;
    // Nullopt means nothing was stored for the slot, which differs from a stored offset of 0.0.
    return std::nullopt;
}

void PreservedSlotScrollOffsetProvider::setFor(const QString &slotId, double offset)
{
    if (insertIfChanged(m_value, slotId, offset))
        Q_EMIT changed();
}

void UrlSlotReloadStateProvider::set(const QString &slotId, UrlReloadState state)
{
    if (insertIfChanged(m_states, slotId, std::move(state)))
        Q_EMIT changed(slotId);
}

} // namespace orvanta::app::stageview
