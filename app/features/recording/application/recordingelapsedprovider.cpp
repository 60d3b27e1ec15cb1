// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/recordingelapsedprovider.h"

#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"

#include <QDateTime>

namespace orvanta::app {

using std::chrono::milliseconds;

// Publishes how long the current recording stretch has run, holding at zero while the start is
// pending. A state change, or a change of the pending flag during recording, leads to rebuild,
// which cancels the timer, drops the old value and begins a new sequence. From there scheduleTick
// publishes once a second and re-arms itself.
RecordingElapsedProvider::RecordingElapsedProvider(AppScope &scope)
    : RecordingElapsedProvider(
        scope.get<RecordingStateNotifier>(), scope.get<Scheduler>(), [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

RecordingElapsedProvider::RecordingElapsedProvider(RecordingStateNotifier &state, Scheduler &scheduler, Clock clock)
    : m_state(state)
    , m_timer(scheduler)
    , m_clock(std::move(clock))
{
    connect(&m_state, &RecordingStateNotifier::changed, this, &RecordingElapsedProvider::rebuild);
    // The clock counts from the host's answer to the start, not from the request.
    connect(&m_state, &RecordingStateNotifier::startPendingChanged, this, [this] {
        // Idle and paused have no running clock, so a rebuild there would only repeat their
        // signals.
        if (m_state.value() == RecState::recording)
            rebuild(RecState::recording);
    });
    rebuild(m_state.value());
}

void RecordingElapsedProvider::rebuild(RecState state)
{
    m_timer.cancel();
    m_value.reset();
    Q_EMIT rebuilt(state);
    switch (state) {
    case RecState::idle:
        publish(milliseconds(0));
        break;
    case RecState::paused:
        break;
    case RecState::recording:
        m_startMs = m_clock();
        publish(milliseconds(0));
        // No tick is armed while the start is pending. The rebuild on startPendingChanged takes a
        // new m_startMs, so an answer that comes after 3 s still counts from zero.
        if (!m_state.startPending())
            scheduleTick();
        break;
    }
}

void RecordingElapsedProvider::scheduleTick()
{
    m_timer.restart(1000, [this] {
        publish(milliseconds(m_clock() - m_startMs));
        scheduleTick();
    });
}

void RecordingElapsedProvider::publish(milliseconds elapsed)
{
    m_value = elapsed;
    Q_EMIT published(elapsed);
}

} // namespace orvanta::app
