// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"
#include "features/workspace/application/workspacedeleter.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app::settings {

class SettingsScreenModel;

/// The settings feature's entry points for the whole window: it opens the settings screen
/// (Ctrl+, and the settings button) and the add-workspace dialog (Ctrl+N, File > New
/// Workspace), and is the deletion dialog's presenter. Made at start-up; registers with
/// ActionTargets and the workspace deleter and unregisters when it goes.
class SettingsCommands : public QObject, public DeleteConfirmationPresenter {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The settings screen is open.
    Q_PROPERTY(bool screenOpen READ screenOpen NOTIFY screenOpenChanged)
public:
    explicit SettingsCommands(AppScope &scope);
    ~SettingsCommands() override;
    static SettingsCommands *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<SettingsCommands>(); }

    bool screenOpen() const { return !m_screen.isNull(); }

    /// Pushes the settings screen unless it is already open.
    Q_INVOKABLE void openSettings();
    /// Runs the settings screen's adding rule when it is open; otherwise asks the window
    /// for the add-workspace dialog.
    Q_INVOKABLE void showAddWorkspaceDialog();

    /// The screen model announces itself while it lives.
    void registerScreen(SettingsScreenModel *screen);

    QCoro::Task<bool> askToDelete(QString workspaceName, bool lastWorkspace) override;
    void showSnackBar(const QString &text) override;
    /// The name-typing dialog's answer.
    Q_INVOKABLE void answerDeleteConfirmation(bool confirmed);

Q_SIGNALS:
    void screenOpenChanged();
    /// The window shows its add-workspace dialog.
    void addWorkspaceDialogRequested();
    /// The settings screen shows the name-typing dialog.
    void deleteConfirmationRequested(const QString &workspaceName, bool lastWorkspace);
    void deleteConfirmationAnswered(bool confirmed);

private:
    AppScope &m_scope;
    QPointer<SettingsScreenModel> m_screen;
};

} // namespace orvanta::app::settings
