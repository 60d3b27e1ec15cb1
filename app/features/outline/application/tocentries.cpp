// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/tocentries.h"

#include "core/state/appscope.h"
#include "core/state/valueholder.h"
#include "features/outline/application/slotoutline.h"
#include "features/outline/application/webviewtocentries.h"
#include "features/slots/application/slotlistproviders.h"

namespace orvanta::app::outline {

// Picks a slot's outline from one of two sources: the live page's entries for a URL slot, the
// scanned source text for a local one. Changes of the slot list, of the page entries for this slot
// and of the held outline all lead to recompute, which emits changed only when the resulting list
// differs.
TocEntriesProvider::TocEntriesProvider(AppScope &scope, QString slotId)
    : m_slots(scope.get<SlotsProvider>())
    , m_outlines(scope.get<SlotOutlineFamily>())
    , m_web(scope.get<WebviewTocEntriesProvider>())
    , m_slotId(std::move(slotId))
{
    connect(&m_slots, &SlotsProvider::changed, this, &TocEntriesProvider::recompute);
    connect(&m_web, &WebviewTocEntriesProvider::changed, this, [this](const QString &id) {
        if (id == m_slotId)
            recompute();
    });
    recompute();
}

void TocEntriesProvider::recompute()
{
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    const bool local = slot && slot->type() != SlotType::url;
    // Holds an outline provider just while the slot is local, so a slot that turns into a URL or
    // leaves the list lets go of it.
    if (local && !m_outline) {
        m_outline = m_outlines.acquire(m_slotId);
        connect(m_outline.get(), &SlotOutlineProvider::changed, this, &TocEntriesProvider::recompute);
    } else if (!local && m_outline) {
        disconnect(m_outline.get(), nullptr, this, nullptr);
        m_outline.reset();
    }
    // Stays empty for an unlisted slot, and while the outline is loading or failed.
    QList<TocEntry> next;
    if (slot && !local)
        next = m_web.entriesFor(m_slotId);
    else if (m_outline && m_outline->value().hasData())
        next = *m_outline->value().data();
    if (assignIfChanged(m_value, std::move(next)))
        Q_EMIT changed();
}

TocEntriesFamily::TocEntriesFamily(AppScope &scope)
    : ProviderFamily([&scope](const QString &id) { return std::make_unique<TocEntriesProvider>(scope, id); })
{
    // Fetched here so that both are made before this family and outlive it.
    scope.get<SlotOutlineFamily>();
    scope.get<WebviewTocEntriesProvider>();
}

} // namespace orvanta::app::outline
