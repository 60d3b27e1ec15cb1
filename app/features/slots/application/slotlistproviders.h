// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"
#include "core/state/asyncvalue.h"
#include "core/state/providerfamily.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class ActiveWorkspaceProvider;

using SlotList = QList<Slot>;

/// workspaceSlotsProvider(id): the workspace's slots as stored; WorkspaceError.notFound
/// when no workspace has the id; loading (or the load failure) until the configuration is there.
class WorkspaceSlotsProvider : public QObject {
    Q_OBJECT
public:
    WorkspaceSlotsProvider(AppConfigNotifier &config, QString workspaceId);
    const AsyncValue<SlotList> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    AppConfigNotifier &m_config;
    QString m_workspaceId;
    AsyncValue<SlotList> m_value;
    bool m_computed = false;
};

/// The family of workspaceSlotsProvider, one member per workspace id.
class WorkspaceSlotsFamily : public ProviderFamily<QString, WorkspaceSlotsProvider> {
public:
    explicit WorkspaceSlotsFamily(AppScope &scope);
};

/// activeWorkspaceSlotsProvider: the active workspace's stored slots; empty without one.
class ActiveWorkspaceSlotsProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveWorkspaceSlotsProvider(AppScope &scope);
    const SlotList &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void follow();
    void recompute();
    ActiveWorkspaceProvider &m_active;
    WorkspaceSlotsFamily &m_family;
    std::shared_ptr<WorkspaceSlotsProvider> m_watched;
    SlotList m_value;
};

/// slotsProvider: the active workspace's slots in display order.
class SlotsProvider : public QObject {
    Q_OBJECT
public:
    explicit SlotsProvider(AppScope &scope);
    const SlotList &value() const { return m_value; }
    /// The slot with the id, if the list has it.
    std::optional<Slot> find(const QString &id) const;

Q_SIGNALS:
    void changed();

private:
    void recompute();
    ActiveWorkspaceSlotsProvider &m_upstream;
    SlotList m_value;
};

} // namespace orvanta::app
