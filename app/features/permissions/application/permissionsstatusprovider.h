// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/asyncvalue.h"
#include "features/permissions/domain/permissionssnapshot.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta::app {

class AppScope;
class PermissionsBridge;

/// permissionsStatusProvider: the three permission states as the host reports them. It
/// asks when first watched and again on invalidate(); once nobody watches, the value is
/// dropped, so watching again asks anew.
class PermissionsStatusProvider : public QObject {
    Q_OBJECT
public:
    explicit PermissionsStatusProvider(AppScope &scope);
    explicit PermissionsStatusProvider(PermissionsBridge &bridge);
    ~PermissionsStatusProvider() override;

    /// Keeps the provider watched while the returned handle lives.
    std::shared_ptr<void> watch();
    bool watched() const { return m_watchers > 0; }

    /// Loading, the snapshot, or the query's failure. Loading while nobody watches.
    const AsyncValue<PermissionsSnapshot> &state() const { return m_state; }

    /// Asks the host again (when watched); the value is loading meanwhile.
    void invalidate();

Q_SIGNALS:
    void stateChanged();

private:
    void unwatch();
    QCoro::Task<> query(quint64 generation);
    void setState(AsyncValue<PermissionsSnapshot> state);

    PermissionsBridge &m_bridge;
    int m_watchers = 0;
    /// Bumped by every new query and by discarding: older answers are dropped.
    quint64 m_generation = 0;
    AsyncValue<PermissionsSnapshot> m_state;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvanta::app
