// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechengine.h"
#include "speech/speechmodel.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <variant>
#include <vector>

namespace orvanta::host {

/// The recogniser's own thread: loads the model, decodes the audio of the open run and
/// reports its partial and final transcripts. A run ends with one final result (the
/// detector heard the speech end) or one error. After a final result, audio is kept
/// (up to 30 s) and decoded first by the next run, so nothing said during the restart
/// pause is lost; a cancelRun or an error drops audio until the next beginRun. Audio
/// waiting to be decoded is bounded: when decoding lags more than kMaxLagSamples behind,
/// the oldest audio is dropped down to half of that (and logged) so transcripts stay live;
/// a run without a pause ends after 20 s of audio. Every method is
/// thread-safe; results come on the worker thread. The engine comes from the factory.
class RecognitionWorker {
public:
    struct Result {
        quint64 run = 0;
        QString text;
        bool final = false;
        QString error; ///< non-empty: the run failed
        /// Where the words lie in the audio appended since the worker was made, in
        /// samples (end exclusive); both 0 without words.
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    using ResultHandler = std::function<void(const Result &)>;
    /// Two seconds of 16 kHz audio.
    static constexpr std::size_t kMaxLagSamples = 2 * 16000;

    explicit RecognitionWorker(ResultHandler handler, SpeechEngineFactory makeEngine = makeSpeechEngine);
    ~RecognitionWorker();
    RecognitionWorker(const RecognitionWorker &) = delete;
    RecognitionWorker &operator=(const RecognitionWorker &) = delete;

    /// Opens a run: audio appended from now on is decoded for it (after the model loads).
    void beginRun(quint64 run, const SpeechModel &model);
    /// Closes the open run, if any, without a result.
    void cancelRun();
    /// The microphone tap: queues audio for the open run, drops it when none is open.
    void append(std::span<const std::int16_t> samples);
    /// An engine prepared for the documents, used from the next run on (when its speech
    /// model is the run's); null: the general vocabulary alone from then on.
    void setDocumentEngine(std::unique_ptr<SpeechEngine> engine);

    /// Samples dropped because decoding fell behind.
    std::int64_t droppedSamples() const { return m_droppedSamples.load(); }
    /// Most audio ever waiting to be decoded at once, in samples.
    std::int64_t peakQueuedSamples() const { return m_peakQueued.load(); }
    /// Time the last document model took to swap in, in milliseconds (-1: none yet).
    std::int64_t documentSwapMs() const { return m_swapMs.load(); }
    /// An engine prepared for the documents waits for the next run.
    bool documentEngineWaiting()
    {
        std::lock_guard lock(m_mutex);
        return m_documentEngine != nullptr;
    }
    /// Runs that began with the documents in use.
    std::int64_t documentRuns() const { return m_documentRuns.load(); }
    /// CPU time the worker thread has used, in nanoseconds.
    std::int64_t cpuNanoseconds() const { return m_cpuNs.load(); }
    /// Time the last model load took, in milliseconds (-1: none yet).
    std::int64_t modelLoadMs() const { return m_loadMs.load(); }

private:
    struct Begin {
        quint64 run;
        SpeechModel model;
    };
    struct Cancel { };
    struct Audio {
        std::vector<std::int16_t> samples;
        std::int64_t at = 0; ///< position of the first sample in the appended audio
    };
    using Command = std::variant<Begin, Cancel, Audio>;

    void push(Command command);
    void loop();
    void handle(Begin &begin);
    void handle(Audio &audio);
    void decode(std::span<const std::int16_t> samples, std::int64_t at);
    void startUtterance();
    Result result(const SpeechSegment &segment, bool final) const;
    std::int64_t streamPosition(std::int64_t utterancePosition) const;
    void finishRun(const Result &final);
    void fail(const QString &error);
    void applyDocumentModel(const SpeechModel &model);

    ResultHandler m_handler;
    SpeechEngineFactory m_makeEngine;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    quint64 m_openRun = 0; ///< guarded by m_mutex: the run that receives audio
    std::size_t m_queuedSamples = 0; ///< guarded by m_mutex
    std::int64_t m_appended = 0; ///< guarded by m_mutex
    std::unique_ptr<SpeechEngine> m_documentEngine; ///< guarded by m_mutex
    bool m_documentsChanged = false; ///< guarded by m_mutex
    bool m_quit = false;
    std::thread m_thread;

    // Worker thread only.
    std::unique_ptr<SpeechEngine> m_engine;
    quint64 m_run = 0;
    bool m_heardSpeech = false;
    QString m_lastSent;
    std::size_t m_sinceHypothesis = 0;
    std::size_t m_runSamples = 0;
    std::deque<Audio> m_carry;
    std::size_t m_carrySamples = 0;
    bool m_carryOpen = false;
    /// Where the open utterance's stretches of contiguous audio begin: in the audio the
    /// engine got since the utterance began, and in the appended audio.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_utterancePieces;
    std::int64_t m_utteranceSamples = 0;

    std::atomic<std::int64_t> m_cpuNs { 0 };
    std::atomic<std::int64_t> m_loadMs { -1 };
    std::atomic<std::int64_t> m_droppedSamples { 0 };
    std::int64_t m_droppedLogged = 0; // worker thread only
    std::int64_t m_lastDropLogNs = 0; // worker thread only
    std::atomic<std::int64_t> m_peakQueued { 0 };
    std::atomic<std::int64_t> m_swapMs { -1 };
    std::atomic<std::int64_t> m_documentRuns { 0 };
};

/// Sentence case for a recogniser hypothesis: first letter and the word "i" upper case.
QString formatTranscript(const QString &hypothesis);

} // namespace orvanta::host
