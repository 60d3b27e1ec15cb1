// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/recordingelapsed.h"

#include "core/state/appscope.h"
#include "features/recording/application/recordingstatenotifier.h"
#include "features/recording/domain/elapsedtext.h"

#include <QDateTime>
#include <QJSEngine>

namespace orvanta::app {

using std::chrono::milliseconds;

// Turns recording state changes into a running elapsed time and mirrors it for display. On a state
// change the provider emits rebuilt first and then any published values, driven by a one-second
// single-shot timer that re-arms itself. The model zeroes its copy on rebuilt, overwrites it on
// published and formats it on request. This constructor supplies the scope's objects and the wall
// clock.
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
    // The signal covers only later changes, so the current state is applied by hand.
    rebuild(m_state.value());
}

void RecordingElapsedProvider::rebuild(RecState state)
{
    // A tick left over from the previous stretch must not publish into the new sequence.
    m_timer.cancel();
    m_value.reset();
    Q_EMIT rebuilt(state);
    switch (state) {
    case RecState::idle:
        publish(milliseconds(0));
        break;
    // Nothing is published, so value() stays empty and the model shows the zero it took from
    // rebuilt.
    case RecState::paused:
        break;
    case RecState::recording:
        m_startMs = m_clock();
        publish(milliseconds(0));
        scheduleTick();
        break;
    }
}

void RecordingElapsedProvider::scheduleTick()
{
    m_timer.restart(1000, [this] {
        // Measured from the start rather than counted in ticks, so late ticks add no drift: with
        // m_startMs 5000 and the clock at 6020, 1020 ms is published.
        publish(milliseconds(m_clock() - m_startMs));
        scheduleTick();
    });
}

void RecordingElapsedProvider::publish(milliseconds elapsed)
{
    m_value = elapsed;
    Q_EMIT published(elapsed);
}

ElapsedTimerModel::ElapsedTimerModel(AppScope &scope)
    : ElapsedTimerModel(scope.get<RecordingStateNotifier>(), scope.get<RecordingElapsedProvider>())
{
}

ElapsedTimerModel::ElapsedTimerModel(RecordingStateNotifier &state, RecordingElapsedProvider &elapsed)
    : m_state(state)
{
    connect(&elapsed, &RecordingElapsedProvider::rebuilt, this, [this] {
        m_shown = milliseconds(0);
        Q_EMIT changed();
    });
    connect(&elapsed, &RecordingElapsedProvider::published, this, [this](milliseconds value) {
        m_shown = value;
        Q_EMIT changed();
    });
}

ElapsedTimerModel *ElapsedTimerModel::create(QQmlEngine *, QJSEngine *)
{
    auto *model = &AppScope::current()->get<ElapsedTimerModel>();
    // Without this the QML engine could take ownership of the returned object and delete it while
    // C++ still refers to it.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

QString ElapsedTimerModel::text() const
{
    return recording::formatElapsed(active() ? m_shown : milliseconds(0));
}

bool ElapsedTimerModel::active() const
{
    return m_state.value() != RecState::idle;
}

} // namespace orvanta::app
