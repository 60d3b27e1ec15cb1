// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotlistproviders.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

// --- workspaceSlotsProvider(id)

WorkspaceSlotsProvider::WorkspaceSlotsProvider(AppConfigNotifier &config, QString workspaceId)
    : m_config(config)
    , m_workspaceId(std::move(workspaceId))
{
    // Narrows the configuration in three steps to the sorted slots of the active workspace: one
    // provider picks a workspace's list by id, the next follows whichever workspace is active, the
    // last sorts. Each step recomputes on the signal of the one before it and emits changed only
    // when its own value differs, so a save that leaves these slots alone goes no further. The
    // constructors compute once, so a value exists before any signal arrives.
    connect(&config, &AppConfigNotifier::stateChanged, this, &WorkspaceSlotsProvider::recompute);
    recompute();
}

void WorkspaceSlotsProvider::recompute()
{
    const AsyncValue<AppConfig> &state = m_config.state();
    AsyncValue<SlotList> next;
    if (const auto *failure = state.failure()) {
        next = AsyncValue<SlotList>::failure(failure->error, failure->text);
    } else if (const AppConfig *config = state.data()) {
        const auto &list = config->workspaces();
        auto it = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id() == m_workspaceId; });
        if (it != list.end()) {
            next = AsyncValue<SlotList>::data(it->slotList());
        } else {
            // The same missing id fails once, not on every later save.
            if (m_computed && m_value.hasError())
                return;
            next = failedValue<SlotList>(std::make_exception_ptr(WorkspaceError::notFound(m_workspaceId)));
        }
    }
    // The flag lets the first result through even when it equals the default-constructed m_value.
    if (m_computed && sameValue(next, m_value))
        return;
    m_computed = true;
    m_value = std::move(next);
    Q_EMIT changed();
}

WorkspaceSlotsFamily::WorkspaceSlotsFamily(AppScope &scope)
    : ProviderFamily([&config = scope.get<AppConfigNotifier>()](
                         const QString &id) { return std::make_unique<WorkspaceSlotsProvider>(config, id); })
{
}

// --- activeWorkspaceSlotsProvider

ActiveWorkspaceSlotsProvider::ActiveWorkspaceSlotsProvider(AppScope &scope)
    : m_active(scope.get<ActiveWorkspaceProvider>())
    , m_family(scope.get<WorkspaceSlotsFamily>())
{
    connect(&m_active, &ActiveWorkspaceProvider::changed, this, &ActiveWorkspaceSlotsProvider::follow);
    follow();
}

void ActiveWorkspaceSlotsProvider::follow()
{
    const QString id = m_active.workspaceId();
    if (id.isEmpty()) {
        // Dropping the pointer is not enough: another holder may keep the old member alive, and
        // its signals would still arrive here.
        if (m_watched)
            disconnect(m_watched.get(), nullptr, this, nullptr);
        m_watched.reset();
    } else {
        std::shared_ptr<WorkspaceSlotsProvider> next = m_family.acquire(id);
        // If the family returns the member already watched, its connection stays as it is; a
        // second one would run recompute twice for each change.
        if (next != m_watched) {
            if (m_watched)
                disconnect(m_watched.get(), nullptr, this, nullptr);
            m_watched = std::move(next);
            connect(m_watched.get(), &WorkspaceSlotsProvider::changed, this, &ActiveWorkspaceSlotsProvider::recompute);
        }
    }
    // A new member computes its value in its constructor, before the connection above exists, so
    // that first signal is missed and the value must be fetched here.
    recompute();
}

void ActiveWorkspaceSlotsProvider::recompute()
{
    // No workspace, a failure and a value still loading all become an empty list at this step; the
    // error itself is not passed on.
    const SlotList *data = m_watched ? m_watched->value().data() : nullptr;
    SlotList next = data ? *data : SlotList {};
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

// --- slotsProvider

SlotsProvider::SlotsProvider(AppScope &scope)
    : m_upstream(scope.get<ActiveWorkspaceSlotsProvider>())
{
    connect(&m_upstream, &ActiveWorkspaceSlotsProvider::changed, this, &SlotsProvider::recompute);
    // Set without a signal, as nothing can be connected to this object during its construction.
    m_value = sortedByDisplayOrder(m_upstream.value());
}

void SlotsProvider::recompute()
{
    SlotList next = sortedByDisplayOrder(m_upstream.value());
    // Compared after sorting, so an upstream change that only shuffles the stored order and sorts
    // to the same list ends here.
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

// Returns a copy of the first match, which stays valid when m_value is replaced later.
std::optional<Slot> SlotsProvider::find(const QString &id) const
{
    for (const Slot &s : m_value)
        if (s.id() == id)
            return s;
    return std::nullopt;
}

} // namespace orvanta::app
