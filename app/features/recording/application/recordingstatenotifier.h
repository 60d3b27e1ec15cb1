// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recording/domain/recstate.h"
#include "main/appexport.h"

#include <QObject>

namespace orvanta::app {

class AppScope;

/// recordingStateProvider: the recording state. The operations only move the state; the
/// recorder bridge does the native work when it sees the change.
class ORVANTA_APP_EXPORT RecordingStateNotifier : public QObject {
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

Q_SIGNALS:
    void changed(orvanta::app::RecState state);

private:
    void set(RecState s)
    {
        if (s == m_state)
            return;
        m_state = s;
        Q_EMIT changed(s);
    }
    RecState m_state = RecState::idle;
};

} // namespace orvanta::app
