// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/recorderaudio.h"


namespace orvanta::host {

namespace {

void logLine(const QString &line)
{
    qCWarning(lcRecorderAudio).noquote() << line;
}

} // namespace

RecorderAudio::RecorderAudio(std::unique_ptr<MicrophoneSource> microphone, TimelineSource timeline,
                             AudioEndObserver observeEnd, bool shareEncoder)
    : m_microphone(std::move(microphone)), m_timeline(std::move(timeline)), m_observeEnd(std::move(observeEnd)),
      m_shareEncoder(shareEncoder)
{
}

RecorderAudio::~RecorderAudio()
{
    // The configured callback captures this, so the microphone must be stopped before the members
    // it uses are destroyed.
    if (m_microphoneRunning)
        m_microphone->stop();
}

bool RecorderAudio::microphoneAuthorised()
{
    return m_microphone && m_microphone->isAuthorised();
}

void RecorderAudio::configureMicrophone()
{
    // The flag is set only on success, so a failed configuration is tried again on the next call,
    // while a working one is kept across recordings.
    if (m_audioCaptureConfigured || !m_microphone)
        return;
    if (const auto failure = m_microphone->configure([this](const SampleBuffer &buffer) { handleSample(buffer); })) {
        logLine(*failure);
        return;
    }
    m_audioCaptureConfigured = true;
}

const AVCodecContext *RecorderAudio::primaryAudioInput(bool authorised,
                                                       const std::function<bool(const AVCodecContext *)> &addStream,
                                                       AudioPacketOutput &output)
{
    // Per-recording state is cleared before any early return, so audio held from an earlier
    // recording cannot enter this one.
    std::lock_guard lock(m_mutex);
    m_audioWriterInput.reset();
    m_stream.reset();
    m_lastSeenEnd = MediaTime::negativeInfinity();
    m_early.clear();
    m_silence.reset();
    m_silenceReported = false;
    // Whether there is a track depends on the configuration alone; authorised only decides whether
    // the reason is logged here.
    if (!m_audioCaptureConfigured) {
        if (!authorised)
            logLine(QStringLiteral("Mic unavailable or not authorized — recording video-only"));
        return nullptr;
    }
    try {
        auto stream = std::make_shared<SharedAacStream>();
        // The stream reaches m_stream only once the MP4 has accepted it. After a refusal m_stream
        // stays null, and the later steps treat the recording as video-only.
        if (!addStream(stream->context())) {
            logLine(QStringLiteral("Video writer cannot add audio input — recording video-only"));
            return nullptr;
        }
        m_stream = std::move(stream);
    } catch (const AudioError &error) {
        logLine(QStringLiteral("Video writer cannot add audio input — recording video-only"));
        qCWarning(lcRecorderAudio).noquote() << "AAC encoder:" << error.text();
        return nullptr;
    }
    m_audioWriterInput = std::make_unique<EncodedAudioInput>(m_stream, output);
    return m_stream->context();
}

void RecorderAudio::setUpSidecar(bool requested, const QString &mp4Path, std::shared_ptr<FileOperations> fileOperations)
{
    std::lock_guard lock(m_mutex);
    m_sidecarWriter.reset();
    m_sidecarStream.reset();
    m_rules.reset();
    m_sidecarRequested = requested;
    if (!requested)
        return;
    // Needs primaryAudioInput to have run first, since both this check and the shared encoder
    // below use what it created.
    if (!m_audioWriterInput) {
        m_rules.recordFailure(QStringLiteral("microphone not available"));
        logLine(QStringLiteral("Sidecar requested but microphone is not authorized — skipping"));
        return;
    }
    try {
        // When sharing, both pointers name the same stream, which encodedBuffers relies on to
        // avoid counting it twice.
        m_sidecarStream = m_shareEncoder ? m_stream : std::make_shared<SharedAacStream>();
        m_sidecarWriter
            = std::make_unique<M4aSidecar>(M4aSidecar::pathFor(mp4Path), m_sidecarStream, std::move(fileOperations));
    } catch (const AudioError &error) {
        // Only the sidecar is given up: the MP4 track stays as it is, and the recorded reason
        // remains available through sidecarFailureReason.
        m_sidecarWriter.reset();
        const QString description =
            error.writerFailed() ? QStringLiteral("Audio sidecar writer failed: ") + error.text() : error.text();
        m_rules.recordFailure(description);
        logLine(QStringLiteral("Sidecar setup failed (primary continues): ") + description);
    }
}

void RecorderAudio::startMicrophone()
{
    if (m_audioWriterInput && m_audioCaptureConfigured && !m_microphoneRunning) {
        m_microphone->start();
        m_microphoneRunning = true;
    }
}

void RecorderAudio::stopMicrophoneAndFinishTrack(MediaTime until)
{
    if (m_microphoneRunning && until.isValid()) {
        // The server still holds the last moments before the stop; a microphone that never
        // delivered anything is not waited for.
        std::unique_lock lock(m_mutex);
        // The wait releases m_mutex, so handleSample can go on advancing m_lastSeenEnd, and ends
        // early once that reaches until.
        if (m_lastSeenEnd.isValid())
            m_audioArrived.wait_for(lock, kStopDrainLimit, [&] { return m_lastSeenEnd >= until; });
    }
    if (m_microphoneRunning) {
        // m_mutex must not be held here. stop waits for running callbacks, and may deliver a last
        // stretch of silence itself, and handleSample takes the same mutex, so holding it would
        // deadlock.
        m_microphone->stop();
        m_microphoneRunning = false;
    }
    std::lock_guard lock(m_mutex);
    // No buffer comes any more: the shared encoder's last frames go to both files.
    if (m_stream) {
        // Flushing comes before markAsFinished so the delayed frames still find the track open. If
        // it fails, the track is finished all the same.
        try {
            m_stream->flush();
        } catch (const AudioError &error) {
            qCWarning(lcRecorderAudio).noquote() << "AAC encoder:" << error.text();
        }
    }
    if (m_audioWriterInput)
        m_audioWriterInput->markAsFinished();
}

std::optional<QString> RecorderAudio::finishSidecar()
{
    // Call after stopMicrophoneAndFinishTrack, whose flush still supplies the sidecar's last
    // frames when the encoder is shared.
    std::lock_guard lock(m_mutex);
    return m_rules.finishSidecar(m_sidecarWriter.get());
}

std::optional<QString> RecorderAudio::sidecarFailureReason() const
{
    std::lock_guard lock(m_mutex);
    return m_rules.sidecarFailureReason();
}

void RecorderAudio::reset()
{
    // The microphone and its configured flag are kept, so the next recording can start without
    // configuring again.
    std::lock_guard lock(m_mutex);
    m_early.clear();
    m_audioWriterInput.reset();
    m_sidecarWriter.reset();
    m_sidecarStream.reset();
    m_stream.reset();
    m_sidecarRequested = false;
    m_rules.reset();
}

std::int64_t RecorderAudio::encodedBuffers() const
{
    std::lock_guard lock(m_mutex);
    std::int64_t n = m_stream ? m_stream->encodedBuffers : 0;
    // With 100 buffers encoded, a shared encoder counts 100 and two separate ones 200.
    if (m_sidecarStream && m_sidecarStream != m_stream)
        n += m_sidecarStream->encodedBuffers;
    return n;
}

void RecorderAudio::noteLevel(const SampleBuffer &buffer, const RecorderTimeline &timeline)
{
    if (!buffer.isValid() || !m_silenceHandler)
        return;
    // Counted while the recording runs unpaused, between its first frame and its stop.
    const bool counting = timeline.isRecording && timeline.sessionStarted && !timeline.isPaused
        && !timeline.endTime.isValid();
    bool silent = false;
    {
        // The lock covers only the watch and its flags. It is released before the handler runs, so
        // a handler may call methods here that lock m_mutex.
        std::lock_guard lock(m_mutex);
        if (!m_audioWriterInput)
            return;
        switch (m_silence.feed(buffer.samples->data(), buffer.samples->size(), counting)) {
        case SilenceWatch::Change::None:
            return;
        case SilenceWatch::Change::BecameSilent:
            if (m_silenceReported)
                return; // once per recording
            m_silenceReported = true;
            silent = true;
            break;
        case SilenceWatch::Change::SoundReturned:
            // Returning sound is reported only if the silence was. The flag stays set until
            // primaryAudioInput clears it for the next recording.
            if (!m_silenceReported)
                return;
            break;
        }
    }
    if (silent)
        qCWarning(lcRecorderAudio).noquote() << "The microphone seems silent:" << m_microphone->description();
    m_silenceHandler(silent, m_microphone->description());
}

void RecorderAudio::handleSample(const SampleBuffer &buffer)
{
    // The snapshot is taken before locking, so the video side's code never runs under m_mutex, and
    // one buffer is judged by one consistent set of times.
    const RecorderTimeline timeline = m_timeline ? m_timeline() : RecorderTimeline{};
    std::optional<MediaTime> end;
    {
        std::lock_guard lock(m_mutex);
        // The MP4's timeline starts at its first video frame.
        if (m_audioWriterInput && timeline.sessionStarted && !m_audioWriterInput->hasOrigin())
            m_audioWriterInput->setOrigin(timeline.sessionSourceTime);
        if (timeline.isRecording && !timeline.sessionStarted && buffer.isValid()) {
            // The first frame may be taken (and its time known) only after the audio of
            // that moment arrived: hold the latest audio until then.
            m_early.push_back(buffer);
            std::int64_t held = 0;
            for (const SampleBuffer &b : m_early)
                held += b.frameCount();
            // The oldest buffer goes only if the rest still cover kEarlyAudioFrames. At 48 kHz
            // that is 24000 frames: with buffers of 960, the 26th makes 24960, and dropping one
            // leaves exactly 24000.
            if (held - m_early.front().frameCount() >= kEarlyAudioFrames)
                m_early.pop_front();
        } else {
            // Held buffers go through the rules oldest first and before the current one, keeping
            // the audio in time order. They are judged by the current timeline, which now knows
            // the session's start.
            for (const SampleBuffer &b : m_early)
                m_rules.handle(b, timeline, m_audioWriterInput.get(), m_sidecarWriter.get());
            m_early.clear();
            end = m_rules.handle(buffer, timeline, m_audioWriterInput.get(), m_sidecarWriter.get());
        }
        // Taking off the offset puts the end on the same adjusted timeline as the until of the
        // stop step. In 48 kHz ticks, a buffer at 96000 with 960 frames and an offset of 48000
        // ends at 48960.
        if (buffer.isValid())
            m_lastSeenEnd = buffer.pts + buffer.duration() - timeline.timeOffset.convertedTo(buffer.pts.timescale());
    }
    // From here on the mutex is free: the woken stop step can take it at once, noteLevel can lock
    // it again, and the end observer runs without it.
    m_audioArrived.notify_all();
    noteLevel(buffer, timeline);
    if (end && m_observeEnd)
        m_observeEnd(*end);
}

} // namespace orvanta::host
