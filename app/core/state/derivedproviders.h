// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "core/state/asyncvalue.h"

#include <QObject>

#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class FrameScheduler;
class WorkspaceFolderAccess;

/// activeWorkspaceIdProvider: the configuration's activeWorkspaceId; none while loading
/// or after a failed load.
class ActiveWorkspaceIdProvider : public QObject {
    Q_OBJECT
    /// The active workspace id, empty when there is none.
    Q_PROPERTY(QString activeWorkspaceId READ activeWorkspaceIdText NOTIFY changed)
public:
    explicit ActiveWorkspaceIdProvider(AppScope &scope);
    explicit ActiveWorkspaceIdProvider(AppConfigNotifier &config);

    const std::optional<QString> &value() const { return m_value; }
    QString activeWorkspaceIdText() const { return m_value.value_or(QString()); }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    AppConfigNotifier &m_config;
    std::optional<QString> m_value;
};

/// globalPresenterIdentityProvider: the global presenter identity, when the configuration
/// is loaded and has one.
class GlobalPresenterIdentityProvider : public QObject {
    Q_OBJECT
public:
    explicit GlobalPresenterIdentityProvider(AppScope &scope);
    explicit GlobalPresenterIdentityProvider(AppConfigNotifier &config);

    const std::optional<PresenterIdentity> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    AppConfigNotifier &m_config;
    std::optional<PresenterIdentity> m_value;
};

/// activeWorkspaceProvider: the workspace the configuration marks active (none when no id
/// is set or the id names no workspace). Recomputed only when that workspace value changes;
/// while a workspace is active its storage folder is opened after the next frame and
/// released when the value changes or the provider goes.
class ActiveWorkspaceProvider : public QObject {
    Q_OBJECT
    /// A workspace is active.
    Q_PROPERTY(bool hasWorkspace READ hasWorkspace NOTIFY changed)
    /// The active workspace's id, empty when there is none.
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)
public:
    using Value = AsyncValue<std::optional<Workspace>>;

    explicit ActiveWorkspaceProvider(AppScope &scope);
    ActiveWorkspaceProvider(AppConfigNotifier &config, WorkspaceFolderAccess &folders, FrameScheduler &scheduler);
    ~ActiveWorkspaceProvider() override;

    const Value &value() const { return m_value; }
    /// The workspace, when the value is data of one.
    const Workspace *workspace() const;
    bool hasWorkspace() const { return workspace() != nullptr; }
    QString workspaceId() const;

Q_SIGNALS:
    void changed();

private:
    static Value select(const AsyncValue<AppConfig> &config);
    void recompute();
    void dispose();

    AppConfigNotifier &m_config;
    WorkspaceFolderAccess &m_folders;
    FrameScheduler &m_scheduler;
    Value m_value;
    bool m_computed = false;
    quint64 m_generation = 0;
    std::optional<Workspace> m_opened; // resolve started; release is owed
};

} // namespace orvanta::app
