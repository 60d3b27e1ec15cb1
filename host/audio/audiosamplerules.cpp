// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/audiosamplerules.h"

// Fits microphone buffers into a recording's MP4 and sidecar. handle() drops a buffer or trims it
// to the span between the first video frame and the stop, with paused time taken out, then offers
// the same trimmed samples to both files. Each file has its own end time, so an overlap is judged
// against what that file took. A failed sidecar append is remembered and does not hold up the MP4.
// reset() precedes a recording, and finishSidecar() follows its last buffer.
Q_LOGGING_CATEGORY(lcRecorderAudio, "orvanta.recorder.audio")

namespace orvanta::host {

void AudioSampleRules::reset()
{
    *this = AudioSampleRules{};
}

void AudioSampleRules::recordFailure(const QString &reason)
{
    if (!m_sidecarFailureReason)
        m_sidecarFailureReason = reason;
}

std::optional<MediaTime> AudioSampleRules::handle(const SampleBuffer &input, const RecorderTimeline &timeline,
                                                  AudioTrackInput *mp4, SidecarOutput *sidecar)
{
    // Nothing before the first written video frame, nothing while paused.
    if (!timeline.isRecording || timeline.isPaused || !timeline.sessionStarted || !input.isValid())
        return std::nullopt;
    SampleBuffer buffer = input;
    const MediaTime pts = buffer.pts;
    // The pause is cut in the buffer's own timescale, so the audio stays sample-aligned.
    const MediaTime offset = timeline.timeOffset.convertedTo(pts.timescale());
    MediaTime adjusted = pts - offset;
    // What was taken before the first frame belongs to no file; a buffer reaching past it
    // keeps its later part, so the audio starts with the video.
    const MediaTime source = timeline.sessionSourceTime.convertedTo(kMicrophoneRate);
    if (adjusted < source) {
        // With 480 frames starting 120 ticks before the first video frame, skip is 120 and 360
        // frames remain.
        const std::int64_t skip = (source - adjusted).convertedTo(kMicrophoneRate).value();
        if (skip >= buffer.frameCount())
            return std::nullopt;
        // The offset is added back because the buffer carries unadjusted time; only adjusted has
        // the pause removed.
        buffer = buffer.withoutFirst(skip, source + offset);
        adjusted = source;
    }
    if (timeline.endTime.isValid()) {
        // Stopping: what was taken after the stop belongs to no file.
        if (adjusted >= timeline.endTime)
            return std::nullopt;
        // A stop 100 ticks after the buffer's start keeps 100 frames; a remainder that converts to
        // no whole tick keeps nothing.
        const std::int64_t keep = (timeline.endTime - adjusted).convertedTo(kMicrophoneRate).value();
        if (keep <= 0)
            return std::nullopt;
        if (keep < buffer.frameCount())
            buffer = buffer.truncated(keep);
    }
    // Taken after both trims, so the end times count only samples that are really offered.
    const MediaTime duration = buffer.duration();

    std::optional<MediaTime> mp4End;
    if (mp4 && mp4->isReadyForMoreMediaData()) {
        // A buffer that would overlap the previous one is moved to its end.
        MediaTime begin = adjusted;
        // If the last end is 1480 and this buffer starts at 1470, 480 frames are written from 1480
        // to 1960. A later start is kept and leaves a gap.
        if (m_lastAudioWrittenEndPts.isValid() && adjusted < m_lastAudioWrittenEndPts)
            begin = m_lastAudioWrittenEndPts;
        if (const auto copy = buffer.retimed(begin); copy && mp4->append(*copy)) {
            // Moves only after a successful append; a refused buffer leaves the end alone and the
            // next one is tried as usual.
            m_lastAudioWrittenEndPts = begin + duration;
            mp4End = m_lastAudioWrittenEndPts;
        }
    }
    if (sidecar && sidecar->status() == WriterStatus::Writing && !m_sidecarFailed)
        handleSidecar(buffer, adjusted, *sidecar);
    return mp4End;
}

void AudioSampleRules::handleSidecar(const SampleBuffer &buffer, MediaTime adjusted, SidecarOutput &sidecar)
{
    // The sidecar's timeline starts at its first trimmed buffer, even if the input then cannot
    // take it.
    if (!m_sidecarSessionStarted) {
        sidecar.startSession(adjusted);
        m_sidecarSessionStarted = true;
    }
    AudioTrackInput &input = sidecar.input();
    if (!input.isReadyForMoreMediaData())
        return;
    MediaTime begin = adjusted;
    if (m_sidecarLastWrittenEndPts.isValid() && adjusted < m_sidecarLastWrittenEndPts)
        begin = m_sidecarLastWrittenEndPts;
    const auto copy = buffer.retimed(begin);
    if (!copy)
        return;
    if (input.append(*copy)) {
        m_sidecarLastWrittenEndPts = begin + buffer.duration();
        return;
    }
    if (!m_sidecarFailureReason)
        m_sidecarFailureReason = sidecar.errorDescription().value_or(QStringLiteral("append failed"));
    // From here on handle() passes the sidecar by, while the MP4 goes on.
    m_sidecarFailed = true;
    if (!m_sidecarInputFinished) {
        input.markAsFinished();
        m_sidecarInputFinished = true;
    }
    qCWarning(lcRecorderAudio).noquote()
        << QStringLiteral("Sidecar append failed: ") + m_sidecarFailureReason.value_or(QStringLiteral("(no reason)"));
}

std::optional<QString> AudioSampleRules::finishSidecar(SidecarOutput *sidecar)
{
    if (!sidecar)
        return std::nullopt;
    if (m_sidecarSessionStarted) {
        // Must precede finishWriting(), since the encoder's last packets have to be in the file
        // before it is closed. After a failed append this was done already.
        if (!m_sidecarInputFinished) {
            sidecar->input().markAsFinished();
            m_sidecarInputFinished = true;
        }
        if (sidecar->status() == WriterStatus::Writing)
            sidecar->finishWriting();
    }
    if (sidecar->status() == WriterStatus::Completed)
        return sidecar->path();
    // A sidecar that never got a buffer is not closed above, so without an error text its reason
    // ends in "status: 1" while it is still Writing.
    if (!m_sidecarFailureReason) {
        m_sidecarFailureReason = sidecar->errorDescription().value_or(
            QStringLiteral("sidecar writer status: ") + QString::number(int(sidecar->status())));
    }
    return std::nullopt;
}

} // namespace orvanta::host
