// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/recstate.h"

#include <QObject>

namespace orvanta::app {

class AppScope;

/// recordingStateProvider: the recording state. Only the recording controller moves it
/// (it flips the state first, then does the native work); everyone else reads it.
class RecordingStateNotifier : public QObject {
    Q_OBJECT
public:
    explicit RecordingStateNotifier(AppScope &) { }

    RecState value() const { return m_state; }

    /// The state becomes recording, whatever it was (resume is start).
    void start() { set(RecState::recording); }
    /// The state becomes paused, whatever it was.
    void pause() { set(RecState::paused); }
    /// The state becomes idle, whatever it was.
    void stop() { set(RecState::idle); }
    /// The state becomes s; a change is announced.
    void set(RecState s)
    {
        if (s == m_state)
            return;
        m_state = s;
        Q_EMIT changed(s);
    }

    /// While recording: the host has not answered the start yet (the clock waits for it);
    /// finishingPrevious: it is still finishing the recording before.
    bool startPending() const { return m_startPending; }
    bool finishingPrevious() const { return m_startPending && m_finishingPrevious; }
    void setStartPending(bool pending, bool finishingPrevious = false)
    {
        if (pending == m_startPending && finishingPrevious == m_finishingPrevious)
            return;
        m_startPending = pending;
        m_finishingPrevious = pending && finishingPrevious;
        Q_EMIT startPendingChanged(pending);
    }

Q_SIGNALS:
    void changed(orvanta::app::RecState state);
    void startPendingChanged(bool pending);

private:
    RecState m_state = RecState::idle;
    bool m_startPending = false;
    bool m_finishingPrevious = false;
};

} // namespace orvanta::app
