// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/application/recordingslist.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/format/formatters.h"
#include "core/logging/logcategories.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/time/scheduler.h"
#include "features/recording/domain/outputpath.h"
#include "features/recordingslist/data/recordingslistloader.h"
#include "features/recordingslist/domain/recordingstexts.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"

#include <QFileInfo>
#include <QPointer>

namespace orvanta::app {

using namespace recordingslist;

namespace {

// Keeps a folder's recordings on display by scanning the folder again on a repeating timer. The
// folder comes straight from setFolder or from a workspace id, which resolveWorkspaceFolder turns
// into a path and passes to the same setter. Until componentComplete has run, the setters just
// store values; after it, a new folder goes through restart, which cancels the old timer, starts
// an initial scan and arms the next tick. Scans and lookups are coroutines that can outlive the
// object or the request that began them, so after waiting they check that both still hold before
// touching members.
constexpr int kRefreshMs = 2000;

// Drops the folder part of the path, so "/r/talk.m4a" gives "talk.m4a", then the bullet and the
// formatted size.
QString siblingLine(const QString &path, qint64 size)
{
    return QFileInfo(path).fileName() + QStringLiteral(" • ") + formatBytes(size);
}

} // namespace

RecordingsList::RecordingsList(QObject *parent)
    : RecordingsList(AppScope::require(), parent)
{
}

// Keeps the scope itself as well as the services, because resolveWorkspaceFolder looks up the
// config notifier and the workspace repository at the time of each lookup.
RecordingsList::RecordingsList(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_loader(scope.get<RecordingsListLoader>())
    , m_scheduler(scope.get<Scheduler>())
    , m_revealer(scope.get<FinderRevealer>())
    , m_log(QStringLiteral("recording.list"), lcRecordings())
{
}

RecordingsList::~RecordingsList()
{
    // The pending tick holds a plain this, without the QPointer guard the coroutines have, so it
    // must be cancelled before the object goes.
    m_scheduler.cancel(m_timer);
}

void RecordingsList::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
    // While QML is still assigning properties the value is just stored; componentComplete then
    // starts the work once, whatever order the properties came in.
    if (m_complete)
        restart();
}

void RecordingsList::setWorkspaceId(const QString &id)
{
    if (id == m_workspaceId)
        return;
    m_workspaceId = id;
    Q_EMIT workspaceIdChanged();
    // An empty or unknown id is resolved too: it matches no workspace, so the folder becomes empty
    // and the view turns to "notConfigured".
    if (m_complete)
        launchGuarded(resolveWorkspaceFolder(id));
}

void RecordingsList::setMaxEntries(int max)
{
    if (max == m_max)
        return;
    m_max = max;
    // No scan is needed: rows() and moreText() apply the limit when they are read, and both
    // properties notify through entriesChanged.
    Q_EMIT entriesChanged();
}

void RecordingsList::componentComplete()
{
    m_complete = true;
    if (!m_workspaceId.isEmpty())
        launchGuarded(resolveWorkspaceFolder(m_workspaceId));
    // Runs even when a workspace lookup is under way, so a directly given folder is scanned at
    // once. When the lookup later yields a different folder, setFolder restarts again.
    restart();
}

QCoro::Task<> RecordingsList::resolveWorkspaceFolder(QString id)
{
    QPointer<RecordingsList> self(this);
    // Numbers the lookups so that the latest one wins. If id A gets 1 and id B then gets 2, A
    // finishing last finds 1 != 2 and leaves B's folder alone.
    const quint64 generation = ++m_resolveGeneration;
    std::optional<Workspace> workspace;
    if (const AppConfig *config = m_scope.get<AppConfigNotifier>().state().data())
        for (const Workspace &w : config->workspaces())
            if (w.id() == id)
                workspace = w;
    std::optional<QString> storage;
    if (workspace) {
        WorkspaceRepo &repo = m_scope.get<WorkspaceRepo>();
        try {
            QCoro::Task<QString> resolving = repo.resolveStorageFolder(*workspace);
            // Assigned before the release, so an AppError thrown by the release still leaves the
            // resolved path in storage.
            storage = co_await std::move(resolving);
            QCoro::Task<> releasing = repo.releaseStorageFolder(*workspace);
            co_await std::move(releasing);
        } catch (const AppError &) {
            // Logged by the error itself; the folder then counts as not configured.
        }
    }
    if (!self || generation != m_resolveGeneration)
        co_return;
    // storage may still be none here; recordingsFolder can then answer with the recording policy's
    // output folder.
    setFolder(workspace ? recording::recordingsFolder(*workspace, storage).value_or(QString()) : QString());
}

void RecordingsList::restart()
{
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    if (m_folder.isEmpty()) {
        m_loading = false;
        m_error.reset();
        m_entries.clear();
        Q_EMIT stateChanged();
        Q_EMIT entriesChanged();
        return;
    }
    // Entries already on screen stay there, without a loading view, until the scan of the new
    // folder replaces them or fails.
    m_loading = m_entries.empty();
    m_error.reset();
    Q_EMIT stateChanged();
    launchGuarded(scan(m_folder, true));
    scheduleTick();
}

// Each tick arms the next one itself, so a single timer id is pending at a time and cancelling
// m_timer ends the whole chain.
void RecordingsList::scheduleTick()
{
    m_timer = m_scheduler.start(kRefreshMs, [this] {
        m_timer = 0;
        launchGuarded(scan(m_folder, false));
        scheduleTick();
    });
}

void RecordingsList::retry()
{
    if (m_folder.isEmpty())
        return;
    launchGuarded(scan(m_folder, true));
}

// The path is taken by value and serves as the request's identity: a result for a folder that is
// no longer m_folder is dropped. initial marks scans whose failure must be shown and whose success
// is announced even when nothing changed.
QCoro::Task<> RecordingsList::scan(QString path, bool initial)
{
    QPointer<RecordingsList> self(this);
    try {
        QCoro::Task<std::vector<RecordingListEntry>> loading = m_loader.load(path);
        std::vector<RecordingListEntry> result = co_await std::move(loading);
        if (!self || path != m_folder)
            co_return;
        // Must be compared before the move below, which replaces the old entries.
        const bool changed = result != m_entries;
        m_entries = std::move(result);
        m_loading = false;
        m_error.reset();
        Q_EMIT stateChanged();
        // A periodic scan that finds the same entries leaves rows alone, so the view is not handed
        // a new list every two seconds.
        if (changed || initial)
            Q_EMIT entriesChanged();
    } catch (...) {
        // The app:: prefix is needed because the member errorText() hides the free function of
        // that name.
        const QString text = app::errorText(std::current_exception());
        if (!self || path != m_folder)
            co_return;
        m_loading = false;
        // A periodic failure with entries on screen falls through: they stay and no error is set.
        // With nothing to keep, the error replaces the view.
        if (initial || m_entries.empty()) {
            m_log.w(QStringLiteral("Scan of %1 failed: %2").arg(path, text));
            m_error = text;
            m_entries.clear();
            Q_EMIT entriesChanged();
        }
        Q_EMIT stateChanged();
    }
}

// The order of the tests matters: m_loading starts as true, so the missing folder is tested first,
// and a failed scan leaves no entries, so the error must come before "empty".
QString RecordingsList::view() const
{
    if (m_folder.isEmpty())
        return QStringLiteral("notConfigured");
    if (m_loading)
        return QStringLiteral("loading");
    if (m_error)
        return QStringLiteral("error");
    if (m_entries.empty())
        return QStringLiteral("empty");
    return QStringLiteral("entries");
}

QVariantList RecordingsList::rows() const
{
    QVariantList rows;
    // Read once, so all rows measure their age against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // A negative limit counts as 0. With 12 entries and a limit of 10, 10 rows are built and
    // moreText() reports 2; with a limit of -3 there are no rows and it reports 12.
    const int shown = std::min<int>(int(m_entries.size()), std::max(0, m_max));
    for (int i = 0; i < shown; ++i) {
        const RecordingListEntry &e = m_entries[size_t(i)];
        QVariantMap row {
            { QStringLiteral("path"), e.path },
            { QStringLiteral("name"), e.name },
            { QStringLiteral("shortPath"), shortenedPath(e.path) },
            { QStringLiteral("meta"),
                formatBytes(e.sizeBytes) + QStringLiteral(" • ") + formatRelative(e.modified, now) },
            { QStringLiteral("hasAudio"), e.m4aPath.has_value() },
            { QStringLiteral("audioPath"), e.m4aPath.value_or(QString()) },
            { QStringLiteral("audioLine"),
                e.m4aPath ? siblingLine(*e.m4aPath, e.m4aSizeBytes.value_or(0)) : QString() },
            { QStringLiteral("hasTranscript"), e.vttPath.has_value() },
            { QStringLiteral("transcriptPath"), e.vttPath.value_or(QString()) },
            { QStringLiteral("transcriptLine"),
                e.vttPath ? siblingLine(*e.vttPath, e.vttSizeBytes.value_or(0)) : QString() },
        };
        rows.push_back(row);
    }
    return rows;
}

QString RecordingsList::moreText() const
{
    const int more = int(m_entries.size()) - std::max(0, m_max);
    return more > 0 ? moreRecordingsLine(more) : QString();
}

QVariantMap RecordingsList::texts()
{
    return {
        { QStringLiteral("notConfigured"), texts::notConfigured },
        { QStringLiteral("loadFailed"), texts::loadFailed },
        { QStringLiteral("retry"), texts::retry },
        { QStringLiteral("empty"), texts::empty },
        { QStringLiteral("showInFolder"), texts::showInFolder },
        { QStringLiteral("showAudioInFolder"), texts::showAudioInFolder },
        { QStringLiteral("showTranscriptInFolder"), texts::showTranscriptInFolder },
    };
}

void RecordingsList::reveal(const QString &path)
{
    launchGuarded(m_revealer.reveal(path));
}

} // namespace orvanta::app
