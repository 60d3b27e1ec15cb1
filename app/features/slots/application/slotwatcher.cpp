// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotwatcher.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/domain/htmlrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace orvanta::app {

namespace {

// Turns changes of the slots' local files into reload signals, one per burst of changes and slot.
// The provider hands each slot list to the watcher, which watches both the file and its folder,
// since a file that is missing or replaced shows up again only through the folder. A change
// restarts the slot's timer; when that runs out, the id goes to the reload signal, or to a queue
// while a recording runs in a workspace that freezes its sources. The flush listener empties the
// queue once the recording state is back to idle.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("SlotWatcher"), lcSlots());
    return logger;
}

// Paths are compared as plain strings throughout, so each needs a single spelling: "/s/../t/a.md"
// becomes "/t/a.md", and a relative "t/a.md" is taken from the root. Symbolic links are not
// resolved.
QString normalised(const QString &path)
{
    return QDir::cleanPath(QDir(QDir::rootPath()).absoluteFilePath(path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

SlotWatcher::SlotWatcher(Scheduler &scheduler, std::function<void(const QString &)> onChanged, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_onChanged(std::move(onChanged))
{
    connect(&m_fs, &QFileSystemWatcher::fileChanged, this, &SlotWatcher::onFileChanged);
    connect(&m_fs, &QFileSystemWatcher::directoryChanged, this, &SlotWatcher::onDirectoryChanged);
}

SlotWatcher::~SlotWatcher()
{
    dispose();
}

// Device and inode reveal a file replaced by another of equal size and time. The time is in
// nanoseconds: 2 s and 5 ns give 2000000005. A failed stat gives the default stamp, so a file's
// coming or going also counts as a difference.
SlotWatcher::Stamp SlotWatcher::stampOf(const QString &path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return { true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

std::optional<QString> SlotWatcher::watchedPath(const QString &slotId) const
{
    const auto it = m_watched.find(slotId);
    if (it == m_watched.end())
        return std::nullopt;
    return *it;
}

void SlotWatcher::watchAll(const QList<Slot> &slots)
{
    if (m_disposed)
        return;
    QHash<QString, QString> wanted;
    for (const Slot &s : slots)
        if (const auto path = localSourcePath(s))
            wanted.insert(s.id(), normalised(*path));
    // Stopping comes before starting, so a slot whose path changed is dropped here and added
    // afresh below. An unchanged slot is left alone and keeps its running timer. keys() returns a
    // copy, which lets stop() remove entries during the loop.
    for (const QString &id : m_watched.keys())
        if (wanted.value(id) != m_watched.value(id))
            stop(id);
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        if (!m_watched.contains(it.key()))
            start(it.key(), it.value());
    // Runs last, so that a folder shared by an old and a new path keeps its watch.
    releaseUnused();
}

bool SlotWatcher::start(const QString &slotId, const QString &path)
{
    const QString folder = folderOf(path);
    // Without its folder there is nothing to wait on; the next slot list tries again.
    if (!QFileInfo(folder).isDir()) {
        log().log(
            LogLevel::error, QStringLiteral("failed to start watcher for %1: %2 is not a folder").arg(path, folder));
        return false;
    }
    // addPath also returns false for a path already watched, so a folder shared with another slot
    // has to be ruled out first.
    if (!m_fs.directories().contains(folder) && !m_fs.addPath(folder)) {
        log().log(
            LogLevel::error, QStringLiteral("failed to start watcher for %1: the folder cannot be watched").arg(path));
        return false;
    }
    m_watched.insert(slotId, path);
    // Stamps belong to paths, not slots. Overwriting the one of a file that another slot already
    // shows could hide a change not yet noticed.
    if (!m_stamps.contains(path))
        m_stamps.insert(path, stampOf(path));
    arm(path);
    return true;
}

// Leaves the file watch and the stamp to releaseUnused, since another slot may use the same path.
void SlotWatcher::stop(const QString &slotId)
{
    m_watched.remove(slotId);
    m_pending.remove(slotId);
}

// Adds the file itself when it exists and is not watched (again, after a rename-over).
void SlotWatcher::arm(const QString &path)
{
    // QFileSystemWatcher drops a file that is removed or replaced, so this runs again after each
    // change. A missing file is no error: the folder's signal leads back here when it appears.
    if (m_fs.files().contains(path) || !QFileInfo(path).isFile())
        return;
    if (!m_fs.addPath(path))
        log().w(QStringLiteral("watcher error for %1: the file cannot be watched").arg(path));
}

void SlotWatcher::releaseUnused()
{
    QSet<QString> paths;
    QSet<QString> folders;
    for (const QString &p : std::as_const(m_watched)) {
        paths.insert(p);
        folders.insert(folderOf(p));
    }
    QStringList drop;
    for (const QString &f : m_fs.files())
        if (!paths.contains(f))
            drop << f;
    for (const QString &d : m_fs.directories())
        if (!folders.contains(d))
            drop << d;
    if (!drop.isEmpty())
        m_fs.removePaths(drop);
    for (const QString &p : m_stamps.keys())
        if (!paths.contains(p))
            m_stamps.remove(p);
}

void SlotWatcher::onFileChanged(const QString &path)
{
    if (m_disposed)
        return;
    const QString p = normalised(path);
    // Recorded at once, so that a folder signal for the same change finds no difference and does
    // not report it twice.
    m_stamps.insert(p, stampOf(p));
    arm(p);
    changed(p);
}

// A name in the folder came or went: only a watched file that looks different counts.
void SlotWatcher::onDirectoryChanged(const QString &folder)
{
    if (m_disposed)
        return;
    const QString f = normalised(folder);
    // changed() already covers every slot on a path, so a path shared by two slots is handled
    // once.
    QSet<QString> seen;
    for (const QString &p : std::as_const(m_watched)) {
        if (folderOf(p) != f || seen.contains(p))
            continue;
        seen.insert(p);
        const Stamp now = stampOf(p);
        if (now == m_stamps.value(p))
            continue;
        m_stamps.insert(p, now);
        arm(p);
        changed(p);
    }
}

void SlotWatcher::changed(const QString &path)
{
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
        if (it.value() != path)
            continue;
        const QString id = it.key();
        // The first change creates an empty entry, filled below; later ones reuse its timer. Slots
        // that share a file each have their own.
        auto &timer = m_pending[id];
        if (!timer)
            timer = std::make_shared<SingleShot>(m_scheduler);
        // One call per burst: each change restarts the quiet period.
        timer->restart(kQuietPeriodMs, [this, id] {
            if (!m_disposed)
                m_onChanged(id);
        });
    }
}

// May be called more than once, and is final: the flag is set first, and from then on watchAll and
// the file signals do nothing.
void SlotWatcher::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_pending.clear();
    m_watched.clear();
    m_stamps.clear();
    const QStringList all = m_fs.files() + m_fs.directories();
    if (!all.isEmpty())
        m_fs.removePaths(all);
}

void QueuedHotReloadsProvider::enqueue(const QString &slotId)
{
    // Keeps the order of first arrival without duplicates: a, b, a is stored as a, b.
    if (m_value.contains(slotId))
        return;
    m_value.append(slotId);
    Q_EMIT changed();
}

void QueuedHotReloadsProvider::clear()
{
    if (m_value.isEmpty())
        return;
    m_value.clear();
    Q_EMIT changed();
}

HotReloadFlushListenerProvider::HotReloadFlushListenerProvider(AppScope &scope)
{
    auto &state = scope.get<RecordingStateNotifier>();
    auto &queue = scope.get<QueuedHotReloadsProvider>();
    auto &signal = scope.get<HotReloadSignalProvider>();
    // The signal carries only the new state, so the last one is kept here, shared with the
    // handler, to recognise a step from any other state to idle.
    auto previous = std::make_shared<RecState>(state.value());
    connect(&state, &RecordingStateNotifier::changed, this, [previous, &queue, &signal](RecState now) {
        const RecState before = std::exchange(*previous, now);
        if (before == RecState::idle || now != RecState::idle || queue.value().isEmpty())
            return;
        // Copied and cleared before the bumps, so an id queued by a listener in the meantime stays
        // for the next flush.
        const QStringList ids = queue.value();
        queue.clear();
        for (const QString &id : ids)
            signal.bump(id);
    });
}

SlotWatcherProvider::SlotWatcherProvider(AppScope &scope)
    : m_scope(scope)
{
    // Made first so that they outlive this provider.
    auto &slots = scope.get<SlotsProvider>();
    scope.get<SlotSourceAccessFamily>();
    scope.get<ActiveWorkspaceProvider>();
    scope.get<RecordingStateNotifier>();
    scope.get<QueuedHotReloadsProvider>();
    scope.get<HotReloadSignalProvider>();
    m_watcher = std::make_unique<SlotWatcher>(scope.get<Scheduler>(), [this](const QString &id) { route(id); });
    connect(&slots, &SlotsProvider::changed, this, &SlotWatcherProvider::sync);
    sync();
}

SlotWatcherProvider::~SlotWatcherProvider()
{
    m_access.clear();
    m_watcher->dispose();
}

void SlotWatcherProvider::sync()
{
    const SlotList &slots = m_scope.get<SlotsProvider>().value();
    QSet<QString> wanted;
    for (const Slot &s : slots)
        if (s.sourceBookmark())
            wanted.insert(s.id());
    for (const QString &id : m_access.keys())
        if (!wanted.contains(id))
            m_access.remove(id);
    auto &family = m_scope.get<SlotSourceAccessFamily>();
    // Holding the member keeps its access open. One already held is not acquired again, as it
    // follows changes of the slot list itself.
    for (const QString &id : wanted)
        if (!m_access.contains(id))
            m_access.insert(id, family.acquire(id));
    // A failure here is logged and goes no further, so the accesses acquired above stay held.
    try {
        m_watcher->watchAll(slots);
    } catch (const std::exception &e) {
        TaggedLogger(QStringLiteral("slotWatcherProvider"), lcSlots())
            .w(QStringLiteral("Watcher failed to start: ") + QString::fromUtf8(e.what()));
    }
}

// Decided when the quiet period ends, not when the file changed: an edit just before a recording
// starts can still be queued. Without an active workspace nothing is frozen.
void SlotWatcherProvider::route(const QString &slotId)
{
    const Workspace *workspace = m_scope.get<ActiveWorkspaceProvider>().workspace();
    const bool frozen = workspace && workspace->freezeSlotSourcesDuringRecording()
        && m_scope.get<RecordingStateNotifier>().value() == RecState::recording;
    if (frozen)
        m_scope.get<QueuedHotReloadsProvider>().enqueue(slotId);
    else
        m_scope.get<HotReloadSignalProvider>().bump(slotId);
}

} // namespace orvanta::app
