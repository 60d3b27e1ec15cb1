// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotsourceaccess.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

// Keeps access to one slot's bookmarked source open while the provider lives. Each recompute first
// disposes of the earlier access, then either reports true at once or starts the resolve
// coroutine, whose outcome lands in the value that ready() waits on. The generation counter links
// the steps: dispose raises it, so a resolution that ends late can tell that it is stale and gives
// its own path back.
SlotSourceAccessProvider::SlotSourceAccessProvider(SlotsProvider &items, BookmarkChannel &bookmarks, QString slotId)
    : m_slots(items)
    , m_bookmarks(bookmarks)
    , m_slotId(std::move(slotId))
{
    connect(&items, &SlotsProvider::changed, this, &SlotSourceAccessProvider::recompute);
    recompute();
}

SlotSourceAccessProvider::~SlotSourceAccessProvider()
{
    dispose();
}

void SlotSourceAccessProvider::dispose()
{
    ++m_generation; // a resolution still on its way releases its own path
    if (!m_openPath)
        return;
    launchGuarded(m_bookmarks.stopAccessing(*m_openPath));
    m_openPath.reset();
}

void SlotSourceAccessProvider::recompute()
{
    // Must come first, as it raises the generation passed on below. The constructor's resolution
    // carries 1; a list change makes it 2, and the result for 1 is then released instead of
    // stored.
    dispose();
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    // A slot that is gone or has no bookmark needs no access, which counts as success, not
    // failure.
    if (!slot || !slot->sourceBookmark()) {
        set(AsyncValue<bool>::data(true));
        return;
    }
    set(AsyncValue<bool>::loading());
    launchGuarded(resolve(slot->sourceBookmark()->bookmarkData(), m_generation));
}

QCoro::Task<> SlotSourceAccessProvider::resolve(QString bookmarkData, quint64 generation)
{
    // The provider may be destroyed during the wait, so no member may be touched afterwards until
    // this pointer is checked.
    QPointer<SlotSourceAccessProvider> self(this);
    BookmarkChannel &bookmarks = m_bookmarks; // outlives the families
    BookmarkResolution resolution;
    try {
        QCoro::Task<BookmarkResolution> resolving = bookmarks.resolve(bookmarkData);
        resolution = co_await std::move(resolving);
    } catch (...) {
        // A stale failure is dropped: it opened no path, and the value belongs to a newer
        // resolution.
        if (self && self->m_generation == generation)
            self->set(failedValue<bool>(std::current_exception()));
        co_return;
    }
    if (!self || self->m_generation != generation) {
        QCoro::Task<> stopping = bookmarks.stopAccessing(resolution.path);
        co_await std::move(stopping);
        co_return;
    }
    // Stored before the signal goes out, so that a recompute set off by a listener finds the path
    // and releases it.
    m_openPath = resolution.path;
    set(AsyncValue<bool>::data(true));
}

void SlotSourceAccessProvider::set(AsyncValue<bool> value)
{
    if (sameValue(value, m_value))
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

QCoro::Task<> SlotSourceAccessProvider::ready()
{
    QPointer<SlotSourceAccessProvider> self(this);
    // Tested again after each signal, because the value may be loading once more by the time the
    // coroutine goes on.
    while (self && self->m_value.isLoading())
        co_await qCoro(self.data(), &SlotSourceAccessProvider::changed);
    if (!self)
        throw std::runtime_error("Source access of the slot was disposed");
    if (const auto *failure = self->m_value.failure())
        std::rethrow_exception(failure->error);
}

// The slot list and the channel are fetched once, when the family is built, and held by reference,
// so both must outlive it.
SlotSourceAccessFamily::SlotSourceAccessFamily(AppScope &scope)
    : ProviderFamily(
        [&items = scope.get<SlotsProvider>(), &bookmarks = scope.get<BookmarkChannel>()](
            const QString &id) { return std::make_unique<SlotSourceAccessProvider>(items, bookmarks, id); })
{
}

} // namespace orvanta::app
