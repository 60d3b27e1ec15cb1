// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/audiosamplerules.h"
#include "audio/silencewatch.h"
#include "audio/encodedaudioinput.h"
#include "audio/m4asidecar.h"
#include "audio/microphonesource.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvanta::host {

/// The audio side of the window recorder: microphone configuration (once per recorder),
/// the MP4's AAC track, the optional M4A sidecar and the microphone sample callback.
/// The video side tells it the recording's timeline and learns the audio end times.
/// Call the steps from the recorder's start and stop, in the order they are declared.
class RecorderAudio {
public:
    static constexpr std::chrono::milliseconds kStopDrainLimit{200};
    /// Audio held while the first frame is on its way (its time is learnt a little later).
    static constexpr std::int64_t kEarlyAudioFrames = kMicrophoneRate / 2;

    /// A consistent snapshot of the video side's flags and times; called on the audio thread.
    using TimelineSource = std::function<RecorderTimeline()>;
    /// The MP4 took audio up to this adjusted time (moves the last observed time).
    using AudioEndObserver = std::function<void(MediaTime)>;

    /// shareEncoder: encode the microphone once for both files (off only to measure).
    RecorderAudio(std::unique_ptr<MicrophoneSource> microphone, TimelineSource timeline, AudioEndObserver observeEnd,
                  bool shareEncoder = true);
    ~RecorderAudio();

    /// Start: whether the microphone is authorised, then configure it (once; only logged).
    bool microphoneAuthorised();
    void configureMicrophone();
    bool isConfigured() const { return m_audioCaptureConfigured; }

    /// Start: the MP4's audio track. addStream adds a stream with the encoder's parameters
    /// to the MP4 (before its header) and says whether it could; output then takes the
    /// track's packets. Returns the encoder context when there is a track.
    const AVCodecContext *primaryAudioInput(bool authorised, const std::function<bool(const AVCodecContext *)> &addStream,
                                            AudioPacketOutput &output);
    /// Start: resets the sidecar fields and, when requested, creates the sidecar beside mp4Path.
    void setUpSidecar(bool requested, const QString &mp4Path,
                      std::shared_ptr<FileOperations> fileOperations = FileOperations::system());
    /// Start: the microphone runs while there is an audio track.
    void startMicrophone();

    /// Stop: the microphone stops and the MP4's audio track is finished. With a valid
    /// until (the adjusted stop time), first waits for the audio up to it (at most
    /// kStopDrainLimit), which the sound server may still hold.
    void stopMicrophoneAndFinishTrack(MediaTime until = MediaTime::invalid());
    /// Stop: finishes the sidecar; its path when completed.
    std::optional<QString> finishSidecar();
    bool sidecarRequested() const { return m_sidecarRequested; }
    std::optional<QString> sidecarFailureReason() const;
    /// Stop: drops the per-recording inputs and resets the sidecar fields.
    void reset();

    /// Called on the audio thread when the microphone turns silent during a recording (at
    /// most once per recording: silent true, with the device's name) and when sound
    /// returns after that (silent false).
    using SilenceHandler = std::function<void(bool silent, const QString &device)>;
    void setSilenceHandler(SilenceHandler handler) { m_silenceHandler = std::move(handler); }

    /// The microphone callback (public for tests that feed buffers by hand).
    void handleSample(const SampleBuffer &buffer);
    void noteLevel(const SampleBuffer &buffer, const RecorderTimeline &timeline);
    bool hasAudioTrack() const { return m_audioWriterInput != nullptr; }
    /// Buffers the shared encoder encoded (the figures of the benchmark).
    std::int64_t encodedBuffers() const;

private:
    std::unique_ptr<MicrophoneSource> m_microphone;
    TimelineSource m_timeline;
    AudioEndObserver m_observeEnd;
    bool m_shareEncoder;
    bool m_audioCaptureConfigured = false;
    bool m_microphoneRunning = false;

    mutable std::mutex m_mutex; // the callback against start and stop steps
    std::condition_variable m_audioArrived;
    std::shared_ptr<SharedAacStream> m_stream;
    std::shared_ptr<SharedAacStream> m_sidecarStream;
    std::unique_ptr<EncodedAudioInput> m_audioWriterInput;
    std::unique_ptr<M4aSidecar> m_sidecarWriter;
    bool m_sidecarRequested = false;
    AudioSampleRules m_rules;
    std::deque<SampleBuffer> m_early; // before the first frame, newest last
    MediaTime m_lastSeenEnd = MediaTime::negativeInfinity(); // adjusted end of the latest buffer
    SilenceHandler m_silenceHandler;
    SilenceWatch m_silence;          // audio thread; reset per recording under m_mutex
    bool m_silenceReported = false;
};

} // namespace orvanta::host
