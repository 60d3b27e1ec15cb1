// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/workspacefolderaccess.h"

#include "core/config/appfolders.h"

namespace orvanta::app {

namespace {

// Maps a workspace to a storage path without suspending: the bookmark's resolvedPath() if it has
// one, else a folder named by the workspace id. Resolving opens nothing, so the paired release
// completes at once.
class CachedFolderAccess final : public WorkspaceFolderAccess {
public:
    QCoro::Task<QString> resolveStorageFolder(Workspace workspace) override
    {
        if (const auto &bookmark = workspace.storageFolderBookmark())
            co_return bookmark->resolvedPath();
        co_return applicationSupportFolder() + QStringLiteral("/workspaces/") + workspace.id();
    }
    QCoro::Task<> releaseStorageFolder(Workspace) override { co_return; }
};

} // namespace

std::unique_ptr<WorkspaceFolderAccess> WorkspaceFolderAccess::create(AppScope &)
{
    return std::make_unique<CachedFolderAccess>();
}

} // namespace orvanta::app
