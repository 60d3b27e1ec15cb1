// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/application/permissionsstatusprovider.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/state/appscope.h"
#include "features/permissions/data/permissionsbridge.h"

namespace orvanta::app {

// Keeps one cached answer from the bridge while at least one watch() handle exists. The first
// handle starts a query through invalidate(), and releasing the last resets the state to loading.
// Each query carries a generation number, so only the newest one may store its result.
PermissionsStatusProvider::PermissionsStatusProvider(AppScope &scope)
    : PermissionsStatusProvider(scope.get<PermissionsBridge>())
{
}

PermissionsStatusProvider::PermissionsStatusProvider(PermissionsBridge &bridge)
    : m_bridge(bridge)
{
}

PermissionsStatusProvider::~PermissionsStatusProvider()
{
    *m_alive = false;
}

std::shared_ptr<void> PermissionsStatusProvider::watch()
{
    // The count is raised before invalidate() runs, which does nothing when unwatched.
    if (m_watchers++ == 0)
        invalidate();
    std::weak_ptr<bool> alive = m_alive;
    // The deleter runs when the last copy of the handle goes, even with a null pointer; the weak
    // flag lets a handle outlive the provider.
    return std::shared_ptr<void>(nullptr, [this, alive](void *) {
        if (alive.lock())
            unwatch();
    });
}

void PermissionsStatusProvider::unwatch()
{
    if (--m_watchers > 0)
        return;
    // A query still running would otherwise overwrite the loading state.
    ++m_generation;
    setState(AsyncValue<PermissionsSnapshot>::loading());
}

void PermissionsStatusProvider::invalidate()
{
    if (!watched())
        return;
    setState(AsyncValue<PermissionsSnapshot>::loading());
    launchGuarded(query(++m_generation));
}

QCoro::Task<> PermissionsStatusProvider::query(quint64 generation)
{
    std::weak_ptr<bool> alive = m_alive;
    auto result = AsyncValue<PermissionsSnapshot>::loading();
    try {
        QCoro::Task<PermissionsSnapshot> task = m_bridge.queryAll();
        result = AsyncValue<PermissionsSnapshot>::data(co_await std::move(task));
    } catch (...) {
        result
            = AsyncValue<PermissionsSnapshot>::failure(std::current_exception(), errorText(std::current_exception()));
    }
    // The flag comes first: after the wait the provider may be gone, and m_generation with it.
    if (alive.lock() && generation == m_generation)
        setState(std::move(result));
}

void PermissionsStatusProvider::setState(AsyncValue<PermissionsSnapshot> state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

} // namespace orvanta::app
