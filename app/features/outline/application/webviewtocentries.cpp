// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/webviewtocentries.h"

#include "core/state/valueholder.h"

namespace orvanta::app::outline {

// Stores the outline under its slot id and emits changed for that slot only when insertIfChanged
// returns true.
void WebviewTocEntriesProvider::set(const QString &slotId, QList<TocEntry> entries)
{
    if (insertIfChanged(m_entries, slotId, std::move(entries)))
        Q_EMIT changed(slotId);
}

} // namespace orvanta::app::outline
