// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/settingscommands.h"

#include "core/navigation/rootnavigator.h"
#include "core/navigation/shellpages.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "features/settings/application/settingsscreenmodel.h"
#include "features/shortcuts/application/actiontargets.h"

#include <QMetaMethod>
#include <QCoro/QCoroSignal>

namespace orvanta::app::settings {

// Routes window-wide settings actions to whatever can handle them: the registered settings screen,
// the navigator, or the window by way of a signal. The constructor installs callbacks that capture
// this object and the destructor takes them back, so the scope must outlive it. For a deletion,
// askToDelete() emits a request and waits until the dialog replies through
// answerDeleteConfirmation().
SettingsCommands::SettingsCommands(AppScope &scope)
    : m_scope(scope)
{
    auto &targets = scope.get<ActionTargets>();
    targets.setSettingsOpener([this] { openSettings(); });
    targets.setAddWorkspaceOpener([this] { showAddWorkspaceDialog(); });
    scope.get<WorkspaceDeleter>().setPresenter(this);
}

SettingsCommands::~SettingsCommands()
{
    // The services may already be gone at shutdown, so each is looked for before it is fetched.
    if (m_scope.has<ActionTargets>()) {
        m_scope.get<ActionTargets>().setSettingsOpener({});
        m_scope.get<ActionTargets>().setAddWorkspaceOpener({});
    }
    if (m_scope.has<WorkspaceDeleter>())
        m_scope.get<WorkspaceDeleter>().setPresenter(nullptr);
}

void SettingsCommands::openSettings()
{
    if (m_screen)
        return;
    m_scope.get<RootNavigator>().push(ShellPages::settingsScreen());
}

void SettingsCommands::showAddWorkspaceDialog()
{
    if (m_screen)
        m_screen->addWorkspace();
    else
        Q_EMIT addWorkspaceDialogRequested();
}

void SettingsCommands::registerScreen(SettingsScreenModel *screen)
{
    m_screen = screen;
    // Qt clears the QPointer before it emits destroyed, so screenOpen already reads false when
    // this signal arrives.
    if (screen)
        connect(screen, &QObject::destroyed, this, &SettingsCommands::screenOpenChanged);
    Q_EMIT screenOpenChanged();
}

QCoro::Task<bool> SettingsCommands::askToDelete(QString workspaceName, bool lastWorkspace)
{
    // Without a dialog on screen nobody would ever answer.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SettingsCommands::deleteConfirmationRequested)))
        co_return false;
    // A QCoro task starts at once, so it is listening before the request goes out. In the opposite
    // order, an answer given during the emit would be lost and the wait would not end.
    auto answer = qCoro(this, &SettingsCommands::deleteConfirmationAnswered);
    Q_EMIT deleteConfirmationRequested(workspaceName, lastWorkspace);
    const bool confirmed = co_await std::move(answer);
    co_return confirmed;
}

void SettingsCommands::showSnackBar(const QString &text)
{
    m_scope.get<NoticeQueue>().showSnackBar(text);
}

void SettingsCommands::answerDeleteConfirmation(bool confirmed)
{
    Q_EMIT deleteConfirmationAnswered(confirmed);
}

} // namespace orvanta::app::settings
