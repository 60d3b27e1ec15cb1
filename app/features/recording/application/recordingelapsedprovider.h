// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/recstate.h"
#include "core/time/scheduler.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class RecordingStateNotifier;

/// recordingElapsedProvider: rebuilt on every change of the recording state. Idle
/// publishes zero once; paused publishes nothing; recording publishes zero at once and
/// then, every second, the time since that stretch began (each start or resume counts
/// from zero again); a start counts from the host's answer, zero until then.
class RecordingElapsedProvider : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; ///< milliseconds of the local clock

    explicit RecordingElapsedProvider(AppScope &scope);
    RecordingElapsedProvider(RecordingStateNotifier &state, Scheduler &scheduler, Clock clock);

    /// The latest value of the current sequence; none while loading (nothing published yet).
    std::optional<std::chrono::milliseconds> value() const { return m_value; }

Q_SIGNALS:
    /// A value of the current sequence.
    void published(std::chrono::milliseconds elapsed);
    /// The sequence was rebuilt for a new recording state.
    void rebuilt(orvanta::app::RecState state);

private:
    void rebuild(RecState state);
    void publish(std::chrono::milliseconds elapsed);
    void scheduleTick();

    RecordingStateNotifier &m_state;
    SingleShot m_timer;
    Clock m_clock;
    qint64 m_startMs = 0;
    std::optional<std::chrono::milliseconds> m_value;
};

} // namespace orvanta::app
