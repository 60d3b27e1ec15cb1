// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/audiotrackinput.h"
#include "audio/samplebuffer.h"

#include <QLoggingCategory>
#include <QString>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcRecorderAudio)

namespace orvanta::host {

/// What the recorder's video side says about the recording when a microphone buffer
/// arrives. Times are adjusted (host clock minus paused time).
struct RecorderTimeline {
    bool isRecording = false;
    bool isPaused = false;
    bool sessionStarted = false;          ///< a first video frame has been written
    MediaTime sessionSourceTime = MediaTime::zero(); ///< adjusted time of that frame
    MediaTime timeOffset = MediaTime::zero();        ///< paused time so far
    /// Adjusted time at which the recording was stopped (invalid while it runs): the
    /// microphone is drained up to it, and nothing starting later is written.
    MediaTime endTime = MediaTime::invalid();
};

/// The microphone sample rules of one recording: which buffer goes into which file at
/// what time, and the sidecar's failure bookkeeping. Not thread-safe: the audio thread
/// owns it during a recording, the stop step after the microphone stopped.
class AudioSampleRules {
public:
    /// Resets everything for a new recording (start step and stop step).
    void reset();

    /// One microphone buffer. Returns the MP4 audio end when the MP4 took the buffer, so
    /// the caller can move the recording's last observed time.
    std::optional<MediaTime> handle(const SampleBuffer &buffer, const RecorderTimeline &timeline,
                                    AudioTrackInput *mp4, SidecarOutput *sidecar);

    /// Finishes the sidecar at stop; returns its path when it was completed.
    std::optional<QString> finishSidecar(SidecarOutput *sidecar);

    /// Records a reason unless one is recorded already (the first reason wins).
    void recordFailure(const QString &reason);
    const std::optional<QString> &sidecarFailureReason() const { return m_sidecarFailureReason; }

    MediaTime lastAudioWrittenEndPts() const { return m_lastAudioWrittenEndPts; }
    MediaTime sidecarLastWrittenEndPts() const { return m_sidecarLastWrittenEndPts; }
    bool sidecarSessionStarted() const { return m_sidecarSessionStarted; }
    bool sidecarFailed() const { return m_sidecarFailed; }
    bool sidecarInputFinished() const { return m_sidecarInputFinished; }

private:
    void handleSidecar(const SampleBuffer &buffer, MediaTime adjusted, SidecarOutput &sidecar);

    MediaTime m_lastAudioWrittenEndPts = MediaTime::negativeInfinity();
    MediaTime m_sidecarLastWrittenEndPts = MediaTime::negativeInfinity();
    bool m_sidecarSessionStarted = false;
    bool m_sidecarFailed = false;
    bool m_sidecarInputFinished = false;
    std::optional<QString> m_sidecarFailureReason;
};

} // namespace orvanta::host
