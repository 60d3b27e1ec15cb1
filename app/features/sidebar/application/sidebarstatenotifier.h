// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/enums.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/scopesingleton.h"
#include "core/time/scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {
class AppScope;
class ActiveWorkspaceProvider;
class ActionTargets;
class RecordingStateNotifier;
class WorkspaceRepo;
} // namespace orvanta::app

namespace orvanta::app::sidebar {

/// sidebarStateProvider: open, rail or hidden, per workspace. The value follows the active
/// workspace's stored state; a change is published at once and stored in the background.
/// The opened-from-peek flag lives in memory only.
class SidebarStateNotifier : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SidebarStateStore)
    QML_SINGLETON
    /// "open", "semiOpen" or "hidden".
    Q_PROPERTY(QString state READ stateName NOTIFY changed)
    /// Width of the sidebar column.
    Q_PROPERTY(int width READ width NOTIFY changed)
    /// The state is open (the header button's icon).
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    /// The sidebar was brought out from the peek tab or the edge.
    Q_PROPERTY(bool openedFromPeek READ openedFromPeek NOTIFY changed)
    /// A recording is running (not paused): the peek tab pulses and peeks show the rail.
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
public:
    static constexpr int kEdgeHoverMs = 200;

    explicit SidebarStateNotifier(AppScope &scope);
    ~SidebarStateNotifier() override;
    static SidebarStateNotifier *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<SidebarStateNotifier>(); }

    SidebarState value() const { return m_state; }
    QString stateName() const;
    int width() const;
    bool isOpen() const { return m_state == SidebarState::open; }
    bool openedFromPeek() const { return m_openedFromPeek; }
    bool recording() const;

    /// Clears the peek flag, publishes the state and stores it; the task ends once stored
    /// (a failure is logged, the published state stays).
    QCoro::Task<> setStateValue(SidebarState state);
    QCoro::Task<> cycle();
    QCoro::Task<> openFromPeek();
    QCoro::Task<> semiOpenFromPeek();
    QCoro::Task<> hide();

    /// Header button, Ctrl+\, View menu: the next state.
    Q_INVOKABLE void cycleState();
    /// The rail's expand button.
    Q_INVOKABLE void expand();
    /// The rail's hide button.
    Q_INVOKABLE void hideSidebar();
    /// A tap on the peek tab, or the edge hover timer: the rail while recording, else open.
    Q_INVOKABLE void peek();
    /// The pointer left the rail: hides it while recording when it came from the peek tab.
    Q_INVOKABLE void pointerLeftRail();
    /// The pointer entered the edge strip (hidden state only): peeks after 200 ms.
    Q_INVOKABLE void edgeEntered();
    /// The pointer left the edge strip.
    Q_INVOKABLE void edgeLeft();
    /// The peek tab's opacity while recording, t in 0 … 1 over one 2.4 s pulse.
    Q_INVOKABLE static double pulseOpacity(double t);

Q_SIGNALS:
    void changed();
    void recordingChanged();

private:
    void follow();
    void publish(SidebarState state, bool fromPeek);
    QCoro::Task<> persist(SidebarState state);

    ActiveWorkspaceProvider &m_workspace;
    WorkspaceRepo &m_repo;
    RecordingStateNotifier &m_recording;
    ActionTargets &m_targets;
    TaggedLogger m_log { QStringLiteral("SidebarStateNotifier"), lcSidebar() };
    SidebarState m_state = SidebarState::open;
    bool m_openedFromPeek = false;
    QString m_workspaceId;
    std::optional<SidebarState> m_stored;
    int m_pendingWrites = 0;
    SingleShot m_edgeTimer;
};

} // namespace orvanta::app::sidebar
