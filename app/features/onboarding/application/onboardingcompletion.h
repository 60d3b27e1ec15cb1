// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class NoticeQueue;
class OnboardingNotifier;

/// "Start recording": turns the draft into the first workspace, the presenter identity
/// and the active workspace. Steps that succeeded stay done, so a retry finds the
/// workspace an earlier attempt created (by name) and updates it instead.
class OnboardingCompletion : public QObject {
    Q_OBJECT
public:
    /// The workspace repository's two operations (a stand-in in tests).
    struct Workspaces {
        std::function<QCoro::Task<Workspace>(QString name, std::optional<QString> folder, QString presetKey)> create;
        std::function<QCoro::Task<Workspace>(Workspace workspace)> update;
    };

    explicit OnboardingCompletion(AppScope &scope);
    OnboardingCompletion(
        OnboardingNotifier &onboarding, AppConfigNotifier &config, NoticeQueue &notices, Workspaces workspaces);

    bool running() const { return m_running; }

    /// Runs the completion unless one is running. Failures are shown as snack bars; one that
    /// is no application error is rethrown afterwards (for the global handler).
    QCoro::Task<> run();

Q_SIGNALS:
    void runningChanged();
    /// Completed: the screen closes.
    void finished();

private:
    QCoro::Task<> complete();
    void setRunning(bool running);

    OnboardingNotifier &m_onboarding;
    AppConfigNotifier &m_config;
    NoticeQueue &m_notices;
    Workspaces m_workspaces;
    bool m_running = false;
};

} // namespace orvanta::app
