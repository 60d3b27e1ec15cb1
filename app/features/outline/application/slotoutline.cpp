// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/slotoutline.h"

#include "core/state/appscope.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"

namespace orvanta::app::toc {

SlotOutlineProvider::SlotOutlineProvider(AppScope &scope, QString slotId)
    : m_slots(scope.get<SlotsProvider>())
    , m_contents(scope.get<SlotContentFamily>())
    , m_slotId(std::move(slotId))
{
    connect(&m_slots, &SlotsProvider::changed, this, &SlotOutlineProvider::recompute);
    recompute();
}

void SlotOutlineProvider::recompute()
{
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    if (!slot || slot->type() == SlotType::url) {
        if (m_content)
            disconnect(m_content.get(), nullptr, this, nullptr);
        m_content.reset();
        set(AsyncValue<QList<TocEntry>>::data({}));
        return;
    }
    if (!m_content) {
        m_content = m_contents.acquire(m_slotId);
        connect(m_content.get(), &SlotContentProvider::changed, this, &SlotOutlineProvider::recompute);
    }
    const AsyncValue<QString> &content = m_content->value();
    if (const QString *text = content.data())
        set(AsyncValue<QList<TocEntry>>::data(
            slot->type() == SlotType::markdown ? extractMarkdownToc(*text) : extractHtmlToc(*text)));
    else if (const auto *failure = content.failure())
        set(AsyncValue<QList<TocEntry>>::failure(failure->error, failure->text));
    else
        set(AsyncValue<QList<TocEntry>>::loading());
}

void SlotOutlineProvider::set(AsyncValue<QList<TocEntry>> value)
{
    if (value.isLoading() && m_value.isLoading())
        return;
    if (value.hasData() && m_value.hasData() && *value.data() == *m_value.data())
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

SlotOutlineFamily::SlotOutlineFamily(AppScope &scope)
    : ProviderFamily([&scope](const QString &id) { return std::make_unique<SlotOutlineProvider>(scope, id); })
{
    // Made before the family so that they outlive it.
    scope.get<SlotContentFamily>();
}

} // namespace orvanta::app::toc
