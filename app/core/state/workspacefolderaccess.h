// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta::app {

class AppScope;

/// The part of the workspace repository the active-workspace provider needs: opening and
/// closing host access to a workspace's storage folder. Each resolve is paired with one
/// release of the same workspace value.
class WorkspaceFolderAccess {
public:
    virtual ~WorkspaceFolderAccess() = default;

    /// The storage folder path to use; opens host access when the folder is bookmarked.
    /// Fails with BookmarkError when the host cannot resolve the bookmark.
    virtual QCoro::Task<QString> resolveStorageFolder(Workspace workspace) = 0;
    /// Ends the access resolveStorageFolder opened; never fails.
    virtual QCoro::Task<> releaseStorageFolder(Workspace workspace) = 0;

    /// The scope's implementation (until the workspace repository exists: the cached path
    /// or the default folder, and no host access).
    static std::unique_ptr<WorkspaceFolderAccess> create(AppScope &scope);
};

} // namespace orvanta::app
