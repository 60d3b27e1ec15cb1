// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/elapsedtimermodel.h"

#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/recording/application/recordingelapsedprovider.h"
#include "features/recording/domain/elapsedtext.h"

namespace orvanta::app {

using std::chrono::milliseconds;

// Turns the recording state and the latest elapsed value into clock text. A rebuild of the elapsed
// provider resets the stored value to zero and each published value replaces it. The text is
// worked out on reading, so it combines that stored value with the state at that moment.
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
    // The pending flag alters the text without a new elapsed value, so it needs its own
    // notification.
    connect(&m_state, &RecordingStateNotifier::startPendingChanged, this, &ElapsedTimerModel::changed);
}

QString ElapsedTimerModel::text() const
{
    // Pending counts only in the recording state; when paused, the time is shown whatever the flag
    // says.
    if (m_state.value() == RecState::recording && m_state.startPending())
        return QStringLiteral("Starting…");
    // When idle, a value left over in m_shown is ignored and zero is formatted instead.
    return recording::formatElapsed(active() ? m_shown : milliseconds(0));
}

bool ElapsedTimerModel::active() const
{
    return m_state.value() != RecState::idle;
}

} // namespace orvanta::app
