// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/sidebarstatenotifier.h"

#include "core/errors/errorhandlers.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/sidebar/domain/sidebarrules.h"
#include "features/workspace/data/workspacerepo.h"

#include <QPointer>

namespace orvanta::app::sidebar {

// Holds the sidebar state the views show and keeps it in step with the active workspace. A user
// action publishes the new state first and then persist() writes it to the repository; stored
// values come back through follow(), which also handles a switch of workspace. m_pendingWrites
// links the two paths, so that an echo of an own write does not replace a newer choice. Peeks take
// the same route and then set the flag that lets the rail hide again.
SidebarStateNotifier::SidebarStateNotifier(AppScope &scope)
    : m_workspace(scope.get<ActiveWorkspaceProvider>())
    , m_repo(scope.get<WorkspaceRepo>())
    , m_recording(scope.get<RecordingStateNotifier>())
    , m_targets(scope.get<ActionTargets>())
    , m_edgeTimer(scope.get<Scheduler>())
{
    connect(&m_workspace, &ActiveWorkspaceProvider::changed, this, &SidebarStateNotifier::follow);
    connect(&m_recording, &RecordingStateNotifier::changed, this, &SidebarStateNotifier::recordingChanged);
    m_targets.setSidebarCycler([this] { cycleState(); });
    // Loads the state already stored, without waiting for the first change signal.
    follow();
}

SidebarStateNotifier::~SidebarStateNotifier()
{
    // The registered function captures this, so it must be cleared before the object goes.
    m_targets.setSidebarCycler({});
}

QString SidebarStateNotifier::stateName() const
{
    return nameOf(m_state);
}

int SidebarStateNotifier::width() const
{
    return widthOf(m_state);
}

bool SidebarStateNotifier::recording() const
{
    return m_recording.value() == RecState::recording;
}

void SidebarStateNotifier::follow()
{
    const Workspace *w = m_workspace.workspace();
    const QString id = w ? w->id() : QString();
    const std::optional<SidebarState> stored = w ? std::optional(w->sidebarState()) : std::nullopt;
    const bool otherWorkspace = id != m_workspaceId;
    // Our own writes come back as stored values; only a different workspace or a change
    // made elsewhere (no write of ours pending) replaces the published state.
    const bool changedElsewhere = stored != m_stored && m_pendingWrites == 0;
    m_workspaceId = id;
    // Recorded even when nothing is published: after open to semiOpen with a write pending, the
    // next signal finds semiOpen equal and does not mistake it for a change made elsewhere.
    m_stored = stored;
    if (otherWorkspace || changedElsewhere)
        publish(stored.value_or(SidebarState::open), false);
}

void SidebarStateNotifier::publish(SidebarState state, bool fromPeek)
{
    // The flag counts too: the same state with another flag still has to notify openedFromPeek.
    if (state == m_state && fromPeek == m_openedFromPeek)
        return;
    m_state = state;
    m_openedFromPeek = fromPeek;
    Q_EMIT changed();
}

QCoro::Task<> SidebarStateNotifier::setStateValue(SidebarState state)
{
    publish(state, false);
    QCoro::Task<> save = persist(state);
    co_await std::move(save);
}

QCoro::Task<> SidebarStateNotifier::persist(SidebarState state)
{
    const Workspace *w = m_workspace.workspace();
    // Without a workspace the published state stays in memory only.
    if (!w)
        co_return;
    QPointer<SidebarStateNotifier> self(this);
    // Raised before the update starts, since the workspace may signal while it runs.
    ++m_pendingWrites;
    try {
        std::function<Workspace(const Workspace &)> change
            = [state](const Workspace &stored) { return stored.copyWith({ .sidebarState = state }); };
        QCoro::Task<Workspace> update = m_repo.update(w->id(), std::move(change));
        co_await std::move(update);
    } catch (...) {
        if (self)
            m_log.e(QStringLiteral("Failed to persist sidebar state"), LoggedError::from(std::current_exception()));
    }
    // Stands after the catch so that success and failure both lower the count. A count left above
    // zero would make follow() ignore later outside changes to this workspace.
    if (self)
        --m_pendingWrites;
}

QCoro::Task<> SidebarStateNotifier::cycle()
{
    QCoro::Task<> step = setStateValue(nextState(m_state));
    co_await std::move(step);
}

QCoro::Task<> SidebarStateNotifier::openFromPeek()
{
    QCoro::Task<> step = setStateValue(SidebarState::open);
    // QCoro tasks start at the call, so setStateValue has already published open with the flag
    // cleared. This second publish sets the flag; placed earlier it would be undone, and after the
    // await it would wait for the save.
    publish(SidebarState::open, true);
    co_await std::move(step);
}

QCoro::Task<> SidebarStateNotifier::semiOpenFromPeek()
{
    QCoro::Task<> step = setStateValue(SidebarState::semiOpen);
    publish(SidebarState::semiOpen, true);
    co_await std::move(step);
}

QCoro::Task<> SidebarStateNotifier::hide()
{
    QCoro::Task<> step = setStateValue(SidebarState::hidden);
    co_await std::move(step);
}

void SidebarStateNotifier::cycleState()
{
    launchGuarded(cycle());
}

void SidebarStateNotifier::expand()
{
    launchGuarded(setStateValue(SidebarState::open));
}

void SidebarStateNotifier::hideSidebar()
{
    launchGuarded(hide());
}

void SidebarStateNotifier::peek()
{
    launchGuarded(recording() ? semiOpenFromPeek() : openFromPeek());
}

void SidebarStateNotifier::pointerLeftRail()
{
    if (hidesOnRailLeave(recording(), m_openedFromPeek))
        launchGuarded(hide());
}

void SidebarStateNotifier::edgeEntered()
{
    if (m_state != SidebarState::hidden)
        return;
    // Whether the rail or the full sidebar appears is decided in peek() when the timer fires, not
    // on entry.
    m_edgeTimer.restart(kEdgeHoverMs, [this] { peek(); });
}

double SidebarStateNotifier::pulseOpacity(double t)
{
    return peekPulseOpacity(t);
}

void SidebarStateNotifier::edgeLeft()
{
    m_edgeTimer.cancel();
}

} // namespace orvanta::app::sidebar
