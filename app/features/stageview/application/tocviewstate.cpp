// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stageview/application/tocviewstate.h"

#include "core/state/valueholder.h"

namespace orvanta::app::stageview {

// Holds the one pending outline jump and the panel state of each slot. A new request replaces the
// pending one and emits even for the same entry, since its number differs.
void TocJumpRequestNotifier::requestJump(const outline::TocEntry &entry, const QString &slotId, int occurrence)
{
    m_value = TocJumpRequest { slotId, entry, ++m_counter, occurrence };
    Q_EMIT changed();
}

void TocJumpRequestNotifier::clear()
{
    if (!m_value)
        return;
    // The counter stays, so after request 1 and a clear the next request is number 2.
    m_value.reset();
    Q_EMIT changed();
}

void TocPanelStateNotifier::setExpanded(const QString &slotId, bool expanded)
{
    // An unknown slot starts from the defaults (open, index 0); the other field is carried over.
    TocPanelSlotState s = forSlot(slotId);
    s.isExpanded = expanded;
    if (insertIfChanged(m_states, slotId, s))
        Q_EMIT changed(slotId);
}

void TocPanelStateNotifier::setSelectedIndex(const QString &slotId, int index)
{
    TocPanelSlotState s = forSlot(slotId);
    s.selectedIndex = index;
    if (insertIfChanged(m_states, slotId, s))
        Q_EMIT changed(slotId);
}

} // namespace orvanta::app::stageview
