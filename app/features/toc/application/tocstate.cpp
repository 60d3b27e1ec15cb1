// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/toc/application/tocstate.h"

namespace orvanta::app::toc {

// Holds the table-of-contents state that views watch: the entries of each slot, the latest jump
// request, and the expanded and selected state of each slot's panel. The setters compare with what
// is stored and stay silent when nothing would change, while requestJump signals even for a
// repeated request.
void WebviewTocEntriesProvider::set(const QString &slotId, QList<TocEntry> entries)
{
    // value() gives an empty list for an unknown slot, so contains() is needed to store and signal
    // a first, empty list.
    if (m_entries.contains(slotId) && m_entries.value(slotId) == entries)
        return;
    m_entries.insert(slotId, std::move(entries));
    Q_EMIT changed(slotId);
}

void TocJumpRequestNotifier::requestJump(const TocEntry &entry, const QString &slotId)
{
    // The rising counter tells two requests for the same entry apart.
    m_value = TocJumpRequest{slotId, entry, ++m_counter};
    Q_EMIT changed();
}

void TocJumpRequestNotifier::clear()
{
    if (!m_value)
        return;
    m_value.reset();
    Q_EMIT changed();
}

void TocPanelStateNotifier::setExpanded(const QString &slotId, bool expanded)
{
    TocPanelSlotState s = forSlot(slotId);
    if (s.isExpanded == expanded && m_states.contains(slotId))
        return;
    s.isExpanded = expanded;
    m_states.insert(slotId, s);
    Q_EMIT changed(slotId);
}

void TocPanelStateNotifier::setSelectedIndex(const QString &slotId, int index)
{
    TocPanelSlotState s = forSlot(slotId);
    if (s.selectedIndex == index && m_states.contains(slotId))
        return;
    s.selectedIndex = index;
    m_states.insert(slotId, s);
    Q_EMIT changed(slotId);
}

} // namespace orvanta::app::toc
