// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/slotoutline.h"

#include "core/errors/errorhandlers.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"

#include <QPointer>
#include <QThreadPool>

namespace orvanta::app::outline {

namespace {
// Texts at least this long are scanned on a worker thread: the 260 KB reference's scan
// held the GUI thread for about 20 ms.
constexpr qsizetype kScanInBackgroundChars = 32 * 1024;

QList<TocEntry> scan(bool markdown, const QString &text)
{
    return markdown ? extractMarkdownToc(text) : extractHtmlToc(text);
}
} // namespace

// Runs recompute once at the end, so value() already reflects the slot when the constructor
// returns.
SlotOutlineProvider::SlotOutlineProvider(AppScope &scope, QString slotId)
    : m_slots(scope.get<SlotsProvider>())
    , m_contents(scope.get<SlotContentFamily>())
    , m_slotId(std::move(slotId))
{
    connect(&m_slots, &SlotsProvider::changed, this, &SlotOutlineProvider::recompute);
    recompute();
}

// Derives the outline from the slot's type and content, and runs again on each change of either.
// It takes a new generation first, even when it then returns early, so that a running scan cannot
// overwrite the newer result.
void SlotOutlineProvider::recompute()
{
    // Whatever a scan still running finds is out of date now.
    const int generation = ++m_generation;
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    if (!slot || slot->type() == SlotType::url) {
        // Dropping the pointer alone may not end the connection, since the provider is shared and
        // another holder can keep it alive.
        if (m_content)
            disconnect(m_content.get(), nullptr, this, nullptr);
        m_content.reset();
        set(AsyncValue<QList<TocEntry>>::data({}));
        return;
    }
    // Acquired and connected once, then kept while the slot stays local; connecting on each pass
    // would make one content change trigger several recomputes.
    if (!m_content) {
        m_content = m_contents.acquire(m_slotId);
        connect(m_content.get(), &SlotContentProvider::changed, this, &SlotOutlineProvider::recompute);
    }
    const AsyncValue<QString> &content = m_content->value();
    if (const QString *text = content.data()) {
        const bool markdown = slot->type() == SlotType::markdown;
        if (text->size() < kScanInBackgroundChars)
            set(AsyncValue<QList<TocEntry>>::data(scan(markdown, *text)));
        else
            launchGuarded(scanInBackground(generation, markdown, *text));
    } else if (const auto *failure = content.failure())
        set(AsyncValue<QList<TocEntry>>::failure(failure->error, failure->text));
    else
        set(AsyncValue<QList<TocEntry>>::loading());
}

// Takes the text by value because the coroutine outlives the caller's reference into the content
// provider.
QCoro::Task<> SlotOutlineProvider::scanInBackground(int generation, bool markdown, QString text)
{
    // The provider can be destroyed while the scan is awaited, and this tracks that.
    QPointer<SlotOutlineProvider> self(this);
    if (!m_value.hasData())
        set(AsyncValue<QList<TocEntry>>::loading());
    // The worker gets its own copies and touches no member, so nothing here needs a lock.
    QList<TocEntry> entries
        = co_await runInBackground(*QThreadPool::globalInstance(), [markdown, text] { return scan(markdown, text); });
    // self is tested first because m_generation is itself a member. If scan 3 is running when an
    // edit raises the generation to 4, the result of scan 3 is dropped.
    if (self && generation == m_generation)
        set(AsyncValue<QList<TocEntry>>::data(std::move(entries)));
}

void SlotOutlineProvider::set(AsyncValue<QList<TocEntry>> value)
{
    if (value.isLoading() && m_value.isLoading())
        return;
    // An edit that leaves the headings as they were emits nothing; a failure is passed on each
    // time.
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

} // namespace orvanta::app::outline
