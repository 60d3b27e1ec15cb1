// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"
#include "core/time/scheduler.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta::app {

/// Watches the local source file of every slot it is given and, once a file has been
/// quiet for 300 ms after its last change, calls onChanged with the slot's id.
///
/// Editors that save by writing a new file and renaming it over the old one, and files
/// deleted and made again, end the operating system's watch on the old file. The folder of
/// each file is watched as well, so the new file is watched again as soon as it appears,
/// and its appearance counts as a change.
class SlotWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietPeriodMs = 300;

    SlotWatcher(Scheduler &scheduler, std::function<void(const QString &slotId)> onChanged, QObject *parent = nullptr);
    ~SlotWatcher() override;

    /// Watches exactly the local sources of these slots: entries whose path changed or
    /// that are gone stop (with their pending timer); new ones start.
    void watchAll(const QList<Slot> &slots);
    /// Stops everything; later calls do nothing.
    void dispose();

    /// The path watched for a slot, if any.
    std::optional<QString> watchedPath(const QString &slotId) const;
    bool hasPending(const QString &slotId) const
    {
        const auto t = m_pending.value(slotId);
        return t && t->active();
    }

private:
    /// What a file looked like the last time it was seen: a change of any part is a change.
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    static Stamp stampOf(const QString &path);

    bool start(const QString &slotId, const QString &path);
    void stop(const QString &slotId);
    void arm(const QString &path);
    void onFileChanged(const QString &path);
    void onDirectoryChanged(const QString &folder);
    void changed(const QString &path);
    void releaseUnused();

    Scheduler &m_scheduler;
    std::function<void(const QString &)> m_onChanged;
    QFileSystemWatcher m_fs;
    QHash<QString, QString> m_watched; // slot id → normalised path
    QHash<QString, Stamp> m_stamps; // path → last seen
    QHash<QString, std::shared_ptr<SingleShot>> m_pending; // slot id → quiet-period timer
    bool m_disposed = false;
};

/// queuedHotReloadsProvider: slot ids whose reload waits for the end of the recording, in
/// the order they were first queued, without duplicates.
class QueuedHotReloadsProvider : public QObject {
    Q_OBJECT
public:
    explicit QueuedHotReloadsProvider(AppScope &) { }
    const QStringList &value() const { return m_value; }
    void enqueue(const QString &slotId);
    void clear();

Q_SIGNALS:
    void changed();

private:
    QStringList m_value;
};

/// hotReloadFlushListenerProvider: when a recording returns to idle, bumps the reload
/// signal of every queued slot once, in queue order, then empties the queue.
class HotReloadFlushListenerProvider : public QObject {
    Q_OBJECT
public:
    explicit HotReloadFlushListenerProvider(AppScope &scope);
};

class AppConfigNotifier;
class SlotSourceAccessProvider;

/// slotWatcherProvider: feeds the active workspace's slots to a SlotWatcher, keeps the
/// host's access open for every bookmarked source, and routes each change: a reload at
/// once, or a place in the queue while a recording runs in a workspace that freezes its
/// sources (a pause is not a recording).
class SlotWatcherProvider : public QObject {
    Q_OBJECT
public:
    explicit SlotWatcherProvider(AppScope &scope);
    ~SlotWatcherProvider() override;
    SlotWatcher &watcher() { return *m_watcher; }

    /// A slot's source changed on disk.
    void route(const QString &slotId);

private:
    void sync();

    AppScope &m_scope;
    std::unique_ptr<SlotWatcher> m_watcher;
    QHash<QString, std::shared_ptr<SlotSourceAccessProvider>> m_access;
};

} // namespace orvanta::app
