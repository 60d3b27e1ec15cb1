// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

class SpeechDecoder;

/// The recogniser's own thread: loads the model, decodes the audio of the open run and
/// reports its partial and final transcripts. A run ends with one final result (the
/// detector heard the speech end) or one error. After a final result, audio is kept
/// (up to 30 s) and decoded first by the next run, so nothing said during the restart
/// pause is lost; a cancelRun or an error drops audio until the next beginRun. Every
/// method is thread-safe; results come on the worker thread.
class RecognitionWorker {
public:
    struct Result {
        quint64 run = 0;
        QString text;
        bool final = false;
        QString error; ///< non-empty: the run failed
    };
    using ResultHandler = std::function<void(const Result &)>;

    explicit RecognitionWorker(ResultHandler handler);
    ~RecognitionWorker();
    RecognitionWorker(const RecognitionWorker &) = delete;
    RecognitionWorker &operator=(const RecognitionWorker &) = delete;

    /// Opens a run: audio appended from now on is decoded for it (after the model loads).
    void beginRun(quint64 run, const SpeechModel &model);
    /// Closes the open run, if any, without a result.
    void cancelRun();
    /// The microphone tap: queues audio for the open run, drops it when none is open.
    void append(std::span<const std::int16_t> samples);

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
    };
    using Command = std::variant<Begin, Cancel, Audio>;

    void push(Command command);
    void loop();
    void handle(Begin &begin);
    void handle(Audio &audio);
    void decode(std::span<const std::int16_t> samples);
    void finishRun(const QString &text);
    void fail(const QString &error);

    ResultHandler m_handler;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    quint64 m_openRun = 0; ///< guarded by m_mutex: the run that receives audio
    bool m_quit = false;
    std::thread m_thread;

    // Worker thread only.
    std::unique_ptr<SpeechDecoder> m_decoder;
    quint64 m_run = 0;
    bool m_heardSpeech = false;
    QString m_lastSent;
    std::size_t m_sinceHypothesis = 0;
    std::vector<std::int16_t> m_carry;
    bool m_carryOpen = false;

    std::atomic<std::int64_t> m_cpuNs { 0 };
    std::atomic<std::int64_t> m_loadMs { -1 };
};

/// Sentence case for a recogniser hypothesis: first letter and the word "i" upper case.
QString formatTranscript(const QString &hypothesis);

} // namespace orvanta::host
