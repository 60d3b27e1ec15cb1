// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/application/workspacedeleter.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/workspace/data/workspacerepo.h"

namespace orvanta::app {

namespace {
// Deletes a workspace once the presenter reports a confirmation, and tells the caller whether it
// happened. The configuration only supplies the workspace count for the dialog; the repository
// does the deletion. Both steps are awaited, so the calling screen may vanish in between.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("WorkspaceDeleter"), lcWorkspace());
    return logger;
}
} // namespace

WorkspaceDeleter::WorkspaceDeleter(AppScope &scope)
    : WorkspaceDeleter(scope.get<AppConfigNotifier>(), scope.get<WorkspaceRepo>())
{
}

WorkspaceDeleter::WorkspaceDeleter(AppConfigNotifier &config, WorkspaceRepo &repo) : m_config(config), m_repo(repo) {}

QCoro::Task<bool> WorkspaceDeleter::confirmAndDelete(QPointer<QObject> context, Workspace workspace)
{
    const auto *loaded = m_config.state().data();
    // With no configuration loaded the count is 0, so the dialog is not told that this is the last
    // workspace.
    const qsizetype count = loaded ? loaded->workspaces().size() : 0;
    if (!context || !m_presenter)
        co_return false;
    const QString name = workspace.name();
    const bool last = count == 1;
    const bool confirmed = co_await m_presenter->askToDelete(name, last);
    if (!confirmed)
        co_return false;
    try {
        const QString id = workspace.id();
        co_await m_repo.deleteWorkspace(id);
    } catch (const WorkspaceError &e) {
        // Only a WorkspaceError becomes a false result; other exceptions reach the awaiting
        // caller.
        log().w(QStringLiteral("confirmAndDelete failed: ") + e.technicalDetail());
        // Checked again because the screen may have been destroyed, or the presenter replaced,
        // during the awaits.
        if (context && m_presenter)
            m_presenter->showSnackBar(e.userMessage());
        co_return false;
    }
    log().i(QStringLiteral("Deleted workspace \"%1\" (id=%2)").arg(workspace.name(), workspace.id()));
    co_return true;
}

} // namespace orvanta::app
