// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/data/workspacerepo.h"

#include "core/state/background.h"

#include "core/config/appfolders.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/domain/ids.h"

#include <orvanta/io/durablefile.h>

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace orvanta::app {

namespace {

// Keeps workspaces as entries of the app configuration and their files in a storage folder that is
// never deleted here. Changes go through a function handed to the config notifier's update, which
// works on the configuration it is given and not on a copy read earlier. Creating a workspace
// prepares the folder first and touches the configuration last. Resolving a folder asks the host
// only when the workspace has a bookmark, and a later release mirrors that. A small adapter
// exposes the scope's repository as folder access without making a second one.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("WorkspaceRepo"), lcWorkspace());
    return logger;
}

// Names count as equal without regard to case or outer spaces, so "Notes " and "notes" clash. Both
// duplicate checks in create use this rule.
bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().toLower() == b.trimmed().toLower();
}

QString shippedWelcomeText(const QString &storageFolder)
{
    QFile asset(QStringLiteral(":/assets/data/welcome.md"));
    if (!asset.open(QIODevice::ReadOnly))
        throw WorkspaceError::scaffoldFailed(storageFolder, QStringLiteral("welcome.md asset missing from bundle"));
    return QString::fromUtf8(asset.readAll());
}

} // namespace

// Checks the notifier after every wait, as it can be destroyed while the coroutine is suspended;
// that ends in ConfigError::notLoaded. The wait is a loop because a state change may still leave
// the state loading. Data is read last, once loading and failure are ruled out.
QCoro::Task<AppConfig> loadedConfig(AppConfigNotifier &config)
{
    QPointer<AppConfigNotifier> guard(&config);
    while (guard && guard->state().isLoading())
        co_await qCoro(guard.data(), &AppConfigNotifier::stateChanged);
    if (!guard)
        throw ConfigError::notLoaded();
    if (const auto *failure = guard->state().failure())
        std::rethrow_exception(failure->error);
    co_return *guard->state().data();
}

QString writeWelcomeDocument(const QString &storageFolder)
{
    // Read before the disk is touched, so a missing asset leaves no document behind.
    const QString text = shippedWelcomeText(storageFolder);
    const QDir dir(storageFolder);
    std::optional<QString> path;
    try {
        // The user's own welcome.md, or one made meanwhile, is never replaced.
        path = io::writeNewDurably(
            [&](int n) {
                // Number 1 gives "welcome.md" and 2 gives "welcome-2.md"; the name "welcome-1.md"
                // is never tried.
                return dir.filePath(n == 1 ? QStringLiteral("welcome.md") : QStringLiteral("welcome-%1.md").arg(n));
            },
            text.toUtf8());
    } catch (const io::FileSystemError &e) {
        // Disk errors are turned into WorkspaceError, so callers handle one kind of scaffold
        // failure.
        throw WorkspaceError::scaffoldFailed(storageFolder, QString::fromUtf8(e.what()));
    }
    if (!path)
        throw WorkspaceError::scaffoldFailed(storageFolder, QStringLiteral("no free name for welcome.md"));
    return *path;
}

namespace {

/// The active-workspace provider's view of the scope's one repository.
class RepoFolderAccess final : public WorkspaceFolderAccess {
public:
    explicit RepoFolderAccess(WorkspaceRepo &repo) : m_repo(repo) {}
    QCoro::Task<QString> resolveStorageFolder(Workspace workspace) override
    {
        return m_repo.resolveStorageFolder(std::move(workspace));
    }
    QCoro::Task<> releaseStorageFolder(Workspace workspace) override
    {
        return m_repo.releaseStorageFolder(std::move(workspace));
    }

private:
    // Not owned: the repository must outlive this adapter.
    WorkspaceRepo &m_repo;
};

} // namespace

// The caller owns the returned object while the scope keeps the repository, so a thin forwarding
// adapter is handed out.
std::unique_ptr<WorkspaceFolderAccess> WorkspaceFolderAccess::create(AppScope &scope)
{
    return std::make_unique<RepoFolderAccess>(scope.get<WorkspaceRepo>());
}

WorkspaceRepo::WorkspaceRepo(AppScope &scope) : WorkspaceRepo(scope.get<AppConfigNotifier>(), scope.get<BookmarkChannel>())
{
}

WorkspaceRepo::WorkspaceRepo(AppConfigNotifier &config, BookmarkChannel &bookmarks)
    : m_config(config), m_bookmarks(bookmarks)
{
}

// Only builds the path and creates nothing: id "k3x" gives "workspaces/k3x" under the application
// support folder.
QString WorkspaceRepo::defaultStorageFolder(const QString &workspaceId)
{
    return applicationSupportFolder() + QStringLiteral("/workspaces/") + workspaceId;
}

// The configuration is written last, so a failed folder step leaves no entry in the list.
QCoro::Task<Workspace> WorkspaceRepo::create(QString name, std::optional<QString> storageFolder, QString themePresetKey)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw WorkspaceError::invalidName();
    // This first check rejects a taken name before any folder is made.
    const AppConfig current = co_await loadedConfig(m_config);
    for (const Workspace &w : current.workspaces())
        if (sameName(w.name(), trimmed))
            throw WorkspaceError::duplicateName(trimmed);

    // Made ahead of the folder, because the default path contains the id.
    const QString id = newWorkspaceId();
    const QString folder = storageFolder.value_or(defaultStorageFolder(id));
    // A slow or network folder must not freeze the window.
    QCoro::Task<QString> scaffolding = runInBackground(*QThreadPool::globalInstance(), [folder] {
        // mkpath also creates missing parents, so this one call makes the storage folder too, and
        // it succeeds when both already exist. The welcome document needs the folder, hence the
        // order.
        if (!QDir().mkpath(folder + QStringLiteral("/recordings")))
            throw WorkspaceError::scaffoldFailed(folder,
                                                 QStringLiteral("Could not create %1/recordings").arg(folder));
        return writeWelcomeDocument(folder);
    });
    const QString welcomePath = co_await std::move(scaffolding);

    // One reading of the clock is shared, so the slot and the workspace carry the same times.
    const Timestamp now = Timestamp::now();
    const Slot welcome(Slot::Fields{newWorkspaceId(), QStringLiteral("Welcome"), SlotType::markdown, welcomePath,
                                    std::nullopt, 0, now});

    // Stays empty for a default folder; resolveStorageFolder takes that as the sign to build the
    // path from the id.
    std::optional<SecurityScopedBookmark> bookmark;
    if (storageFolder) {
        try {
            const QString chosen = *storageFolder;
            const QString data = co_await m_bookmarks.create(chosen);
            bookmark = SecurityScopedBookmark({data, *storageFolder, false});
        } catch (const BookmarkError &e) {
            log().w(QStringLiteral("Could not create bookmark for %1: %2").arg(*storageFolder, e.technicalDetail()));
        }
    }

    Workspace::Fields f;
    f.id = id;
    f.name = trimmed;
    f.storageFolderBookmark = bookmark;
    f.slotList = {welcome};
    f.themeOverride = ThemeOverride::preset(themePresetKey);
    f.createdAt = now;
    f.updatedAt = now;
    const Workspace workspace(std::move(f));

    // Capturing by reference works because this coroutine stays suspended, with its locals alive,
    // until the update below has finished.
    std::function<AppConfig(const AppConfig &)> append = [&](const AppConfig &config) {
        // Another change may have landed while the folders were made.
        for (const Workspace &w : config.workspaces())
            if (sameName(w.name(), trimmed))
                throw WorkspaceError::duplicateName(trimmed);
        QList<Workspace> list = config.workspaces();
        list.append(workspace);
        return config.copyWith({.workspaces = list});
    };
    co_await m_config.update(std::move(append));
    log().i(QStringLiteral("Created workspace \"%1\" (id=%2)").arg(trimmed, id));
    co_return workspace;
}

QCoro::Task<Workspace> WorkspaceRepo::update(Workspace workspace)
{
    // Ignores the stored value, so the caller's copy wins over changes saved since it was taken.
    // Use the overload with a change function to alter single fields.
    std::function<Workspace(const Workspace &)> replace = [workspace](const Workspace &) { return workspace; };
    QCoro::Task<Workspace> task = update(workspace.id(), std::move(replace));
    co_return co_await std::move(task);
}

QCoro::Task<Workspace> WorkspaceRepo::update(QString id, std::function<Workspace(const Workspace &)> change)
{
    // Awaited only to wait for loading and to surface a load failure. The result is dropped, since
    // the function below must work on the configuration it receives.
    co_await loadedConfig(m_config);
    const Timestamp now = Timestamp::now();
    // Filled in by the function below, so it is meaningful only after the update has completed.
    Workspace stamped;
    std::function<AppConfig(const AppConfig &)> replace = [&](const AppConfig &config) {
        QList<Workspace> list = config.workspaces();
        auto it = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id() == id; });
        if (it == list.end())
            throw WorkspaceError::notFound(id);
        // The time is set after the change has run, so a change cannot keep or choose its own
        // updatedAt.
        stamped = change(*it).copyWith({.updatedAt = now});
        *it = stamped;
        return config.copyWith({.workspaces = list});
    };
    co_await m_config.update(std::move(replace));
    log().i(QStringLiteral("Updated workspace \"%1\" (id=%2)").arg(stamped.name(), stamped.id()));
    co_return stamped;
}

QCoro::Task<> WorkspaceRepo::deleteWorkspace(QString id)
{
    co_await loadedConfig(m_config);
    QString name;
    std::function<AppConfig(const AppConfig &)> drop = [&](const AppConfig &config) {
        QList<Workspace> list = config.workspaces();
        auto it = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id() == id; });
        if (it == list.end())
            throw WorkspaceError::notFound(id);
        // Copied before the erase, since the log line needs it afterwards.
        name = it->name();
        list.erase(it);
        // Left unset unless the deleted workspace was the active one. The list is already
        // shortened here: deleting active A from A, B, C makes B active, deleting active B makes A
        // active, and deleting the last one clears the value.
        Clearable<QString> active;
        if (config.activeWorkspaceId() == id)
            active = list.isEmpty() ? Clearable<QString>(std::nullopt) : Clearable<QString>(list.first().id());
        return config.copyWith({.workspaces = list, .activeWorkspaceId = active});
    };
    co_await m_config.update(std::move(drop));
    log().i(QStringLiteral("Deleted workspace \"%1\" (id=%2) — files on disk preserved").arg(name, id));
}

// Gives the default path when there is no bookmark, the host's current path when resolving works,
// and the path saved with the bookmark when it fails with a BookmarkError.
QCoro::Task<QString> WorkspaceRepo::resolveStorageFolder(Workspace workspace)
{
    // The workspace is taken by value, so it lives in the coroutine's frame and this stays usable
    // across the awaits.
    const auto &stored = workspace.storageFolderBookmark();
    if (!stored)
        co_return defaultStorageFolder(workspace.id());
    try {
        const QString data = stored->bookmarkData();
        const BookmarkResolution r = co_await m_bookmarks.resolve(data);
        if (r.isStale) {
            log().w(QStringLiteral("Bookmark for %1 is stale — refreshing").arg(workspace.name()));
            const SecurityScopedBookmark refreshed({stored->bookmarkData(), r.path, false});
            if (!(refreshed == *stored)) {
                // Only the bookmark is replaced, in the workspace as it is now: a slot or
                // sidebar change saved since this copy was taken must survive. A bookmark
                // the user replaced meanwhile stays.
                const SecurityScopedBookmark seen = *stored;
                std::function<Workspace(const Workspace &)> refresh = [seen, refreshed](const Workspace &current) {
                    if (current.storageFolderBookmark() != seen)
                        return current;
                    return current.copyWith({.storageFolderBookmark = refreshed});
                };
                QCoro::Task<Workspace> refreshing = update(workspace.id(), std::move(refresh));
                co_await std::move(refreshing);
            }
        }
        co_return r.path;
    } catch (const BookmarkError &e) {
        // The error is logged and not passed on; the result alone does not tell the caller that
        // resolving failed.
        log().w(QStringLiteral("resolveStorageFolder failed for %1: %2 — using cached path")
                    .arg(workspace.name(), e.technicalDetail()));
    }
    co_return stored->resolvedPath();
}

QCoro::Task<> WorkspaceRepo::releaseStorageFolder(Workspace workspace)
{
    // Without a bookmark resolveStorageFolder never asked the host for access, so there is nothing
    // to close.
    if (!workspace.storageFolderBookmark()) {
        log().d(QStringLiteral("releaseStorageFolder: no bookmark, no-op"));
        co_return;
    }
    const QString path = workspace.storageFolderBookmark()->resolvedPath();
    co_await m_bookmarks.stopAccessing(path);
}

// Only names the folder; it is not created here.
QCoro::Task<QString> WorkspaceRepo::resolveGlobalFolder()
{
    co_return applicationSupportFolder() + QStringLiteral("/global");
}

} // namespace orvanta::app
