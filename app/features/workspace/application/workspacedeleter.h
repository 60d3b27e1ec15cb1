// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class WorkspaceRepo;

/// Where the deleter asks its question and shows its snack bar: the root navigator's
/// dialog in the app, a script in tests.
class DeleteConfirmationPresenter {
public:
    virtual ~DeleteConfirmationPresenter() = default;
    /// Shows the name-typing dialog; true only when the user confirmed.
    virtual QCoro::Task<bool> askToDelete(QString workspaceName, bool lastWorkspace) = 0;
    virtual void showSnackBar(const QString &text) = 0;
};

/// Deletion behind a confirmation in which the user types the workspace's name.
class WorkspaceDeleter {
public:
    explicit WorkspaceDeleter(AppScope &scope);
    WorkspaceDeleter(AppConfigNotifier &config, WorkspaceRepo &repo);

    /// The presenter the app's root installs; without one nothing can be confirmed.
    void setPresenter(DeleteConfirmationPresenter *presenter) { m_presenter = presenter; }

    /// True when the workspace was deleted. context is the calling screen: once it is
    /// gone, nothing is asked and nothing is shown.
    QCoro::Task<bool> confirmAndDelete(QPointer<QObject> context, Workspace workspace);

private:
    AppConfigNotifier &m_config;
    WorkspaceRepo &m_repo;
    DeleteConfirmationPresenter *m_presenter = nullptr;
};

} // namespace orvanta::app
