// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotproviders.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/stagestate.h"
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

namespace {

/// Failures compare by their text: a recomputation that fails the same way is no change.
template <typename T> bool sameValue(const AsyncValue<T> &a, const AsyncValue<T> &b)
{
    // Equality of two exception pointers tells only whether they share one exception object, so
    // separately made errors with the same message would count as different.
    if (a.hasError() && b.hasError())
        return a.failure()->text == b.failure()->text;
    return a == b;
}

template <typename T> AsyncValue<T> failed(std::exception_ptr error)
{
    // The text is taken in its own statement because the order in which arguments are evaluated is
    // not fixed, and error is moved from below.
    QString text = errorText(error);
    return AsyncValue<T>::failure(std::move(error), std::move(text));
}

QThreadPool &readerPool()
{
    // Created on first use and shared by all content providers, so slow file reads do not take
    // threads from Qt's global pool.
    static QThreadPool pool;
    return pool;
}

} // namespace

QString readSlotText(const QString &path)
{
    // A directory fails this test too and is reported as missing.
    if (!QFileInfo(path).isFile())
        throw SlotSourceError::fileMissing(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SlotSourceError::parseFailed(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // A failed read can still leave partial bytes, which must not pass as the whole text.
    if (file.error() != QFileDevice::NoError)
        throw SlotSourceError::parseFailed(path, file.errorString());
    // Without Stateless, a character cut off at the end of the file would be held back for a next
    // call instead of raising an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw SlotSourceError::parseFailed(path, QStringLiteral("invalid UTF-8 byte sequence"));
    return text;
}

// --- workspaceSlotsProvider(id)

WorkspaceSlotsProvider::WorkspaceSlotsProvider(AppConfigNotifier &config, QString workspaceId)
    : m_config(config)
    , m_workspaceId(std::move(workspaceId))
{
    connect(&config, &AppConfigNotifier::stateChanged, this, &WorkspaceSlotsProvider::recompute);
    // Run once by hand, because stateChanged may have been emitted before this object existed.
    recompute();
}

void WorkspaceSlotsProvider::recompute()
{
    const AsyncValue<AppConfig> &state = m_config.state();
    AsyncValue<SlotList> next;
    if (const auto *failure = state.failure()) {
        next = AsyncValue<SlotList>::failure(failure->error, failure->text);
    } else if (const AppConfig *config = state.data()) {
        const auto &list = config->workspaces();
        // The search runs anew for each configuration, so a workspace that is added later turns
        // the notFound failure into data.
        auto it = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id() == m_workspaceId; });
        if (it != list.end()) {
            next = AsyncValue<SlotList>::data(it->slotList());
        } else {
            // The same missing id fails once, not on every later save.
            if (m_computed && m_value.hasError())
                return;
            next = failed<SlotList>(std::make_exception_ptr(WorkspaceError::notFound(m_workspaceId)));
        }
    }
    // A configuration save that leaves this workspace's slots equal stops here and does not reach
    // the providers downstream.
    if (m_computed && sameValue(next, m_value))
        return;
    m_computed = true;
    m_value = std::move(next);
    emit changed();
}

WorkspaceSlotsFamily::WorkspaceSlotsFamily(AppScope &scope)
    : ProviderFamily([&config = scope.get<AppConfigNotifier>()](
                         const QString &id) { return std::make_unique<WorkspaceSlotsProvider>(config, id); })
{
}

// --- activeWorkspaceSlotsProvider

ActiveWorkspaceSlotsProvider::ActiveWorkspaceSlotsProvider(AppScope &scope)
    : m_active(scope.get<ActiveWorkspaceProvider>())
    , m_family(scope.get<WorkspaceSlotsFamily>())
{
    connect(&m_active, &ActiveWorkspaceProvider::changed, this, &ActiveWorkspaceSlotsProvider::follow);
    follow();
}

void ActiveWorkspaceSlotsProvider::follow()
{
    const QString id = m_active.workspaceId();
    if (id.isEmpty()) {
        // Letting go of the pointer does not end the connection while another holder keeps the
        // member alive.
        if (m_watched)
            disconnect(m_watched.get(), nullptr, this, nullptr);
        m_watched.reset();
    } else {
        std::shared_ptr<WorkspaceSlotsProvider> next = m_family.acquire(id);
        // Connecting only for a new member avoids a second connection, which would run recompute()
        // twice per change.
        if (next != m_watched) {
            if (m_watched)
                disconnect(m_watched.get(), nullptr, this, nullptr);
            m_watched = std::move(next);
            connect(m_watched.get(), &WorkspaceSlotsProvider::changed, this, &ActiveWorkspaceSlotsProvider::recompute);
        }
    }
    recompute();
}

void ActiveWorkspaceSlotsProvider::recompute()
{
    // Only loaded data counts; a workspace that is loading or failed shows as having no slots.
    const SlotList *data = m_watched ? m_watched->value().data() : nullptr;
    SlotList next = data ? *data : SlotList {};
    if (next == m_value)
        return;
    m_value = std::move(next);
    emit changed();
}

// --- slotsProvider

SlotsProvider::SlotsProvider(AppScope &scope)
    : m_upstream(scope.get<ActiveWorkspaceSlotsProvider>())
{
    connect(&m_upstream, &ActiveWorkspaceSlotsProvider::changed, this, &SlotsProvider::recompute);
    // Computed directly rather than through recompute(), since there is no listener to notify yet.
    m_value = sortedByDisplayOrder(m_upstream.value());
}

void SlotsProvider::recompute()
{
    SlotList next = sortedByDisplayOrder(m_upstream.value());
    // The sorted lists are compared, so only what readers can see counts as a change.
    if (next == m_value)
        return;
    m_value = std::move(next);
    emit changed();
}

std::optional<Slot> SlotsProvider::find(const QString &id) const
{
    for (const Slot &s : m_value)
        if (s.id() == id)
            return s;
    return std::nullopt;
}

// --- userSelectedSlotIdProvider

UserSelectedSlotIdProvider::UserSelectedSlotIdProvider(AppScope &scope)
{
    // The id provider emits only when the id really changed.
    connect(&scope.get<ActiveWorkspaceIdProvider>(), &ActiveWorkspaceIdProvider::changed, this,
        [this] { set(std::nullopt); });
}

// The id is stored without checking that such a slot exists; ActiveSlotIdProvider does that. A
// workspace change passes nullopt, so a choice does not carry over to the next workspace.
void UserSelectedSlotIdProvider::set(std::optional<QString> id)
{
    if (id == m_value)
        return;
    m_value = std::move(id);
    emit changed();
}

// --- activeSlotIdProvider

ActiveSlotIdProvider::ActiveSlotIdProvider(AppScope &scope)
    : m_selected(scope.get<UserSelectedSlotIdProvider>())
    , m_slots(scope.get<SlotsProvider>())
{
    // Both inputs matter: the selection can change while the list stays, and the list can lose the
    // selected slot.
    connect(&m_selected, &UserSelectedSlotIdProvider::changed, this, &ActiveSlotIdProvider::recompute);
    connect(&m_slots, &SlotsProvider::changed, this, &ActiveSlotIdProvider::recompute);
    recompute();
}

void ActiveSlotIdProvider::recompute()
{
    // With slots A, B, C and B selected, the result is B. If B is deleted the result is A, yet the
    // selection still holds B, so B becomes active again should it return. An empty list gives
    // nullopt.
    std::optional<QString> next;
    if (m_selected.value() && m_slots.find(*m_selected.value()))
        next = m_selected.value();
    else if (!m_slots.value().isEmpty())
        next = m_slots.value().first().id();
    if (next == m_value)
        return;
    m_value = std::move(next);
    emit changed();
}

// --- activeSlotProvider

ActiveSlotProvider::ActiveSlotProvider(AppScope &scope)
    : m_id(scope.get<ActiveSlotIdProvider>())
    , m_slots(scope.get<SlotsProvider>())
{
    connect(&m_id, &ActiveSlotIdProvider::changed, this, &ActiveSlotProvider::recompute);
    // Listening to the id alone would miss an edit to the active slot, which leaves its id as it
    // was.
    connect(&m_slots, &SlotsProvider::changed, this, &ActiveSlotProvider::recompute);
    recompute();
}

void ActiveSlotProvider::recompute()
{
    // An id that is no longer in the list gives nullopt, so a deleted slot is not kept as the
    // active one.
    std::optional<Slot> next = m_id.value() ? m_slots.find(*m_id.value()) : std::nullopt;
    if (next == m_value)
        return;
    m_value = std::move(next);
    emit changed();
}

// --- slotSourceAccessProvider(slotId)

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
    // Releases an open path when the last holder lets go of this provider.
    dispose();
}

// Ends the current access, both before each new resolution and on destruction. It may be called
// repeatedly; with no open path it only moves the generation on.
void SlotSourceAccessProvider::dispose()
{
    ++m_generation; // a resolution still on its way releases its own path
    if (!m_openPath)
        return;
    launchGuarded(m_bookmarks.stopAccessing(*m_openPath));
    // Cleared so that the next dispose() does not stop the same path a second time.
    m_openPath.reset();
}

void SlotSourceAccessProvider::recompute()
{
    // Comes first so that the old path is given up before a new one is opened, and so that
    // resolve() below receives the raised generation.
    dispose();
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    // A source without a bookmark needs no opening and counts as accessible. A missing slot does
    // as well; SlotContentProvider reports that case itself.
    if (!slot || !slot->sourceBookmark()) {
        set(AsyncValue<bool>::data(true));
        return;
    }
    set(AsyncValue<bool>::loading());
    launchGuarded(resolve(slot->sourceBookmark()->bookmarkData(), m_generation));
}

QCoro::Task<> SlotSourceAccessProvider::resolve(QString bookmarkData, quint64 generation)
{
    // The provider can be destroyed during the wait, so its members may be touched afterwards only
    // once self has been checked.
    QPointer<SlotSourceAccessProvider> self(this);
    BookmarkChannel &bookmarks = m_bookmarks; // outlives the families
    BookmarkResolution resolution;
    try {
        QCoro::Task<BookmarkResolution> resolving = bookmarks.resolve(bookmarkData);
        resolution = co_await std::move(resolving);
    } catch (...) {
        // A failed resolution opened no path to give back, so an outdated one is simply dropped.
        if (self && self->m_generation == generation)
            self->set(failed<bool>(std::current_exception()));
        co_return;
    }
    // Suppose this resolution began as generation 3 and a list change made it 4. Its path was
    // never stored in m_openPath, so dispose() could not release it and it has to be stopped here.
    if (!self || self->m_generation != generation) {
        QCoro::Task<> stopping = bookmarks.stopAccessing(resolution.path);
        co_await std::move(stopping);
        co_return;
    }
    // Stored before the value is announced, so a listener that causes a dispose() finds the path
    // to release.
    m_openPath = resolution.path;
    set(AsyncValue<bool>::data(true));
}

void SlotSourceAccessProvider::set(AsyncValue<bool> value)
{
    if (sameValue(value, m_value))
        return;
    m_value = std::move(value);
    emit changed();
}

QCoro::Task<> SlotSourceAccessProvider::ready()
{
    QPointer<SlotSourceAccessProvider> self(this);
    // Checked again after every signal, because changed may announce another loading state or the
    // provider may be gone. When nothing is loading, the loop is skipped and the caller does not
    // wait.
    while (self && self->m_value.isLoading())
        co_await qCoro(self.data(), &SlotSourceAccessProvider::changed);
    if (!self)
        throw std::runtime_error("Source access of the slot was disposed");
    // Throws the stored error to the waiting caller; SlotContentProvider::load() catches it and
    // publishes it as its own failure.
    if (const auto *failure = self->m_value.failure())
        std::rethrow_exception(failure->error);
}

SlotSourceAccessFamily::SlotSourceAccessFamily(AppScope &scope)
    : ProviderFamily(
        [&items = scope.get<SlotsProvider>(), &bookmarks = scope.get<BookmarkChannel>()](
            const QString &id) { return std::make_unique<SlotSourceAccessProvider>(items, bookmarks, id); })
{
}

// --- slotContentProvider(slotId)

SlotContentProvider::SlotContentProvider(AppScope &scope, QString slotId)
    : m_scope(scope)
    , m_slots(scope.get<SlotsProvider>())
    , m_access(scope.get<SlotSourceAccessFamily>())
    , m_slotId(std::move(slotId))
{
    // Held for the provider's whole life, so the source stays open between reloads and not just
    // during one read.
    m_accessMember = m_access.acquire(m_slotId);
    connect(&m_slots, &SlotsProvider::changed, this, &SlotContentProvider::recompute);
    connect(&scope.get<slot::HotReloadSignalProvider>(), &slot::HotReloadSignalProvider::bumped, this,
        [this](const QString &id) {
            // Bumps for other slots arrive here as well and must not cause a read.
            if (id == m_slotId)
                recompute();
        });
    recompute();
}

void SlotContentProvider::recompute()
{
    // Also counts for the missing and URL cases below, where no new load starts but an older one
    // may still be running.
    ++m_generation;
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    if (!slot) {
        set(failed<QString>(std::make_exception_ptr(
            std::runtime_error(("Slot " + m_slotId + " not found in active workspace").toStdString()))));
        return;
    }
    // The refusal replaces any text loaded while the slot had another type.
    if (slot->type() == SlotType::url) {
        set(failed<QString>(
            std::make_exception_ptr(std::runtime_error("URL slots do not load content via slotContentProvider"))));
        return;
    }
    // Skipped when text is present, so the former text stays visible until the new reading ends.
    if (!m_value.hasData())
        set(AsyncValue<QString>::loading());
    launchGuarded(load(slot->source(), m_generation));
}

QCoro::Task<> SlotContentProvider::load(QString path, quint64 generation)
{
    QPointer<SlotContentProvider> self(this);
    // The provider may drop its member during the waits, so the coroutine holds its own reference.
    std::shared_ptr<SlotSourceAccessProvider> access = m_accessMember;
    AsyncValue<QString> next;
    try {
        QCoro::Task<> opening = access->ready();
        // Reading must wait for this, as a bookmarked file may not be readable before its access
        // is open.
        co_await std::move(opening);
        // The path is captured by value because the work runs on another thread and must not touch
        // this object.
        QCoro::Task<QString> reading = runInBackground(readerPool(), [path] { return readSlotText(path); });
        QString text = co_await std::move(reading);
        next = AsyncValue<QString>::data(std::move(text));
    } catch (...) {
        next = failed<QString>(std::current_exception());
    }
    // Publishes only if the provider still exists and no later recompute() has begun; otherwise
    // the result is discarded.
    if (self && self->m_generation == generation)
        self->set(std::move(next));
}

void SlotContentProvider::set(AsyncValue<QString> value)
{
    // Reading the same text again emits nothing, so views are not refreshed needlessly.
    if (sameValue(value, m_value))
        return;
    m_value = std::move(value);
    emit changed();
}

SlotContentFamily::SlotContentFamily(AppScope &scope)
    : ProviderFamily([&scope](const QString &id) { return std::make_unique<SlotContentProvider>(scope, id); })
{
    // Made before the family so that they outlive it.
    scope.get<SlotSourceAccessFamily>();
    scope.get<slot::HotReloadSignalProvider>();
}

} // namespace orvanta::app
