// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "core/config/workspace.h"
#include "core/state/workspacefolderaccess.h"

#include <QCoro/QCoroTask>

#include <functional>

#include <memory>
#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class BookmarkChannel;

/// Creates, updates and deletes workspaces (configuration only: files on disk are never
/// removed), and turns a workspace's storage folder into a usable path, opening and
/// closing the host's access to folders the user chose.
class WorkspaceRepo : public WorkspaceFolderAccess {
public:
    explicit WorkspaceRepo(AppScope &scope);
    /// Hides the folder-access factory: the scope's repository is made from the scope.
    static std::unique_ptr<WorkspaceRepo> create(AppScope &scope) { return std::make_unique<WorkspaceRepo>(scope); }
    WorkspaceRepo(AppConfigNotifier &config, BookmarkChannel &bookmarks);

    /// A new workspace with its folder skeleton and welcome document, appended to the list.
    QCoro::Task<Workspace> create(QString name, std::optional<QString> storageFolder, QString themePresetKey);
    /// Stores the workspace (matched by id) with a new updatedAt.
    QCoro::Task<Workspace> update(Workspace workspace);
    /// Stores change(stored workspace) with a new updatedAt. The change runs on the stored
    /// value inside the configuration queue, so concurrent changes to other fields stay.
    QCoro::Task<Workspace> update(QString id, std::function<Workspace(const Workspace &)> change);
    /// Removes the workspace from the configuration; moves or clears the active one.
    QCoro::Task<> deleteWorkspace(QString id);

    QCoro::Task<QString> resolveStorageFolder(Workspace workspace) override;
    QCoro::Task<> releaseStorageFolder(Workspace workspace) override;
    /// Folder for global assets (the avatar copy).
    QCoro::Task<QString> resolveGlobalFolder();

    /// Where a workspace without a chosen folder lives.
    static QString defaultStorageFolder(const QString &workspaceId);

private:
    AppConfigNotifier &m_config;
    BookmarkChannel &m_bookmarks;
};

/// The loaded configuration, waiting while it loads; rethrows a load failure.
QCoro::Task<AppConfig> loadedConfig(AppConfigNotifier &config);

/// Writes the shipped welcome text into the folder. An existing welcome.md belongs to the
/// user and is kept: the text then goes to the first free "welcome-N.md". Returns the path
/// written, or throws WorkspaceError.scaffoldFailed.
QString writeWelcomeDocument(const QString &storageFolder);

} // namespace orvanta::app
