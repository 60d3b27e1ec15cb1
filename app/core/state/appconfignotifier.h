// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include "core/config/appconfig.h"
#include "core/state/asyncvalue.h"
#include "core/state/serialqueue.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class ConfigRepo;
class FrameScheduler;
class NoticeQueue;

/// appConfigProvider: the one in-memory configuration. Loads config.json when created;
/// every change is a complete new AppConfig handed to save(), which writes the file and
/// then publishes the value. Changes run one at a time in the order they were asked for.
class AppConfigNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The configuration is still being read.
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    /// The configuration was read (or saved) and is available.
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    /// Reading failed; final for the run.
    Q_PROPERTY(bool failed READ isFailed NOTIFY stateChanged)
    /// The failure's text form (parser message, or the error's type name).
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
public:
    explicit AppConfigNotifier(AppScope &scope);
    /// notices: where the repository's texts for the user go as snack bars (none: dropped).
    AppConfigNotifier(ConfigRepo &repo, FrameScheduler &scheduler, NoticeQueue *notices = nullptr);
    ~AppConfigNotifier() override;

    /// For QML: the running application's instance.
    static AppConfigNotifier *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<AppConfigNotifier>(); }

    /// Loading, data, or the load failure.
    const AsyncValue<AppConfig> &state() const { return m_state; }
    bool isLoading() const { return m_state.isLoading(); }
    bool isReady() const { return m_state.hasData(); }
    bool isFailed() const { return m_state.hasError(); }
    QString errorText() const;

    /// Writes config and then publishes it. A failed write reaches the caller and leaves
    /// the state as it was.
    QCoro::Task<> save(AppConfig config);

    /// Computes the new configuration from the current one when its turn comes, then
    /// saves and publishes it, so concurrent changes never overwrite each other. Fails
    /// with ConfigError.notLoaded before the configuration is available.
    QCoro::Task<AppConfig> update(std::function<AppConfig(const AppConfig &)> change);

    /// Makes the workspace active and ends first-run onboarding. Fails with
    /// ConfigError.notLoaded before the configuration is available.
    QCoro::Task<> setActiveWorkspace(QString workspaceId);

Q_SIGNALS:
    /// The state changed (by value).
    void stateChanged();

private:
    QCoro::Task<> loadInitial();
    QCoro::Task<> publish(AsyncValue<AppConfig> value);
    void apply(const AsyncValue<AppConfig> &value);
    void forwardNotices();

    ConfigRepo &m_repo;
    FrameScheduler &m_scheduler;
    NoticeQueue *m_notices;
    AppScope *m_scope = nullptr;
    AsyncValue<AppConfig> m_state;
    SerialQueue m_queue;
};

} // namespace orvanta::app
