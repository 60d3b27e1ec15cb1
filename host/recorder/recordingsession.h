// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cursor/cursorcompositor.h"
#include "cursor/cursorstate.h"
#include "audio/audiosamplerules.h"
#include "recorder/chapters.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvanta::host {

class Mp4AudioOutput;

/// Figures of one recording, for logs and benchmarks.
struct RecordingStats {
    std::int64_t framesTaken = 0;    ///< frames accepted into the queue (content and cursor/keep-alive repeats)
    std::int64_t contentFrames = 0;  ///< of those, new window content
    std::int64_t framesEncoded = 0;  ///< frames handed to the encoder
    std::int64_t framesDropped = 0;  ///< refused because the queue was full
    std::int64_t workerCpuNs = 0;    ///< CPU time of the conversion thread (cursor, colour conversion, encoder calls)
    std::int64_t encoderCpuNs = 0;   ///< CPU time of that thread and the encoder's own threads together
};

/// How one recording ended.
struct RecordingResult {
    QString path;                  ///< the MP4 actually written
    std::int64_t durationMs = 0;   ///< last written time minus first written time
    std::optional<QString> failure; ///< writer failure text; the file holds what was written before it
    std::vector<Chapter> chapters;  ///< the recording's chapters (the MP4 lacks them when its rewrite failed)
};

/// One recording: the frame queue, the conversion and encoding thread, the writer and the
/// paused-time bookkeeping. Frames are submitted from the render or GUI thread; the
/// thread converts them (cursor drawn in, BT.709 4:2:0) and encodes them in order.
/// Times: monotonic capture time minus the paused time; the file starts at the first frame.
class RecordingSession {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        QString path;                         ///< reserved output file
        QSize size;                           ///< encoded size (even)
        std::int64_t averageBitRate = 12'000'000;
        int queueFrames = 15;                 ///< about half a second at 30 fps
        std::chrono::nanoseconds minInterval{33'333'333}; ///< at most 30 frames a second
        std::chrono::nanoseconds keepAlive{500'000'000};  ///< a frame at least this often, so a crash loses little
        /// Adds the microphone's track to the file before its header (on the thread).
        std::function<void(Mp4AudioOutput &)> addAudioTrack;
        /// Stops the microphone and writes the track's last packets, before the file closes.
        std::function<void(MediaTime stop)> finishAudioTrack;
    };

    RecordingSession(Settings settings, CursorCompositor &compositor);
    ~RecordingSession();
    RecordingSession(const RecordingSession &) = delete;
    RecordingSession &operator=(const RecordingSession &) = delete;

    /// Starts the thread, which opens the file and encoder and then calls opened (on the
    /// thread) with the failure text, if any. After a failure the thread ends by itself.
    void begin(std::function<void(std::optional<QString>)> opened);

    /// Render/GUI thread: whether a content frame taken now would be used (not paused, not
    /// closed, not faster than the frame-rate cap). A refused frame is remembered, so the
    /// next tick asks for a new render.
    bool wantsFrame();
    /// A buffer to read a frame into, or a null image when the queue is full (counted as
    /// dropped). Every non-null buffer must go back through submitContent or giveBack.
    QImage takeBuffer(QSize size, QImage::Format format);
    /// Counts one queue place for a frame the caller allocated itself; false when full.
    bool reserve();
    void giveBack(QImage buffer);
    /// Queues a content frame rendered at takenAt (now when unset); bottomUp: rows stored last first.
    void submitContent(QImage frame, bool bottomUp, std::optional<Clock::time_point> takenAt = std::nullopt);

    enum class TickAction { None, RenderAgain };
    /// GUI thread, about 30 times a second: records the pointer; queues a repeat of the
    /// last frame when the pointer changed or nothing was written for keepAlive; asks for
    /// a new render when a content frame was refused by the rate cap.
    TickAction tick(const CursorState &cursor);

    void pause();
    void resume();
    bool isPaused() const;
    /// Now on the recording's timeline in ms (paused time cut out; 0 before the first
    /// frame); none while paused or after the stop.
    std::optional<std::int64_t> recordingTimeNowMs() const;

    /// The chapters marked so far (GUI thread, before end()); the final rewrite writes them.
    void setChapterMarks(std::vector<ChapterMark> marks);

    /// Ends the recording: the queue is worked off, the last frame repeated at the stop
    /// time (the pause start when paused), the file finished and made a regular MP4.
    /// done runs on the thread. Then call join().
    void end(std::function<void(RecordingResult)> done);
    void join();

    /// The microphone's view of the recording (any thread): flags, first frame, paused time.
    RecorderTimeline audioTimeline() const;
    /// The MP4 took audio up to this adjusted time (any thread).
    void observeAudioEnd(MediaTime end);

    std::int64_t framesEncoded() const { return m_framesEncoded.load(); }
    RecordingStats stats() const;

private:
    struct Job {
        enum class Kind { Content, Repeat, Stop } kind;
        QImage image;
        bool bottomUp = false;
        std::int64_t adjustedNs = 0;
        CursorState cursor;
    };

    static std::int64_t nowNs();
    void pushLocked(Job job);
    void run(std::function<void(std::optional<QString>)> opened);
    void process(Job &job);
    void encodeLast(std::int64_t adjustedNs, const CursorState &cursor);
    RecordingResult finish(std::int64_t stopAdjustedNs);
    void recycle(QImage image);

    Settings m_settings;
    CursorCompositor &m_compositor;
    std::thread m_thread;

    // Shared between the submitting threads and the worker.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<QImage> m_pool;
    int m_inFlight = 0;
    bool m_closed = false;
    bool m_paused = false;
    bool m_haveContent = false;
    bool m_missed = false;
    bool m_cursorDirty = false;
    std::int64_t m_pauseStartNs = 0;
    std::int64_t m_offsetNs = 0;
    std::int64_t m_lastTakenNs = 0;
    std::int64_t m_stopNs = 0;            // adjusted stop time, once closed
    bool m_sharedSessionStarted = false;  // the first frame was taken (for the audio thread)
    std::int64_t m_sharedSessionSourceNs = 0;
    CursorState m_cursor;
    std::function<void(RecordingResult)> m_done;
    RecordingStats m_stats;
    std::vector<ChapterMark> m_chapterMarks;

    // Worker only.
    struct Writer;
    std::unique_ptr<Writer> m_writer;
    QImage m_last;
    bool m_lastBottomUp = false;
    CursorState m_lastCursor;
    bool m_sessionStarted = false;
    std::int64_t m_sessionSourceNs = 0;
    std::atomic<std::int64_t> m_lastObservedNs{0}; // video frames and audio ends
    std::int64_t m_lastVideoNs = 0;
    void raiseLastObserved(std::int64_t ns);
    std::int64_t m_lastPtsUs = -1;
    std::optional<QString> m_failure;
    std::atomic<std::int64_t> m_framesEncoded{0};
    std::atomic<std::int64_t> m_workerCpuNs{0};
    std::atomic<std::int64_t> m_encoderCpuNs{0};
};

} // namespace orvanta::host
