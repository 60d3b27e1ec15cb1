// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cursor/cursorcompositor.h"
#include "cursor/cursorstate.h"
#include "audio/audiosamplerules.h"
#include "recorder/cameracomposer.h"
#include "recorder/chapters.h"
#include "recorder/framepacer.h"
#include "media/durablefile.h"
#include "media/textcue.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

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

struct AVFrame;

namespace orvanta::host {

class Mp4AudioOutput;
class FrameConverter;

/// Figures of one recording, for logs and benchmarks.
struct RecordingStats {
    std::int64_t framesTaken = 0;    ///< frames accepted into the queue (content and cursor/keep-alive repeats)
    std::int64_t contentFrames = 0;  ///< of those, new window content
    std::int64_t framesEncoded = 0;  ///< frames handed to the encoder
    std::int64_t framesDropped = 0;  ///< refused because the queue was full
    std::int64_t contentDropped = 0; ///< of those, new window content
    std::int64_t contentEncoded = 0; ///< content frames handed to the encoder
    std::int64_t workerCpuNs = 0;    ///< CPU time of the conversion thread (cursor, colour conversion)
    std::int64_t encoderCpuNs = 0;   ///< CPU time of that thread, the encoding thread and the encoder's own threads
    std::int64_t peakQueueBytes = 0; ///< most memory the frame queues (window images and converted frames) held
    std::int64_t contentPaced = 0;   ///< content renders refused because the encoder runs slower than 30 a second
    std::int64_t longestGapUs = 0;   ///< longest time between two consecutive frames of the file
    std::int64_t cameraFrames = 0;   ///< content frames made of a new camera frame over the last window image
    std::int64_t windowMerged = 0;   ///< window images that went into the video with the next camera frame
    std::int64_t composeCpuNs = 0;   ///< of workerCpuNs, drawing camera frames in
    /// Content frames the window offered: taken, refused by a full queue or by the pace.
    std::int64_t contentOffered() const { return contentFrames + contentDropped + contentPaced; }
    /// Of those, the ones that never reached the file.
    std::int64_t contentLost() const { return contentDropped + contentPaced; }
};

/// How one recording ended.
struct RecordingResult {
    QString path;                  ///< the MP4 actually written
    std::int64_t durationMs = 0;   ///< last written time minus first written time
    std::optional<QString> failure; ///< writer failure text; the file holds what was written before it
    std::vector<Chapter> chapters;  ///< the recording's chapters (the MP4 lacks them when its rewrite failed)
};

/// One recording: the frame queues, the conversion and encoding threads, the writer and
/// the paused-time bookkeeping. Frames are submitted from the render or GUI thread; the
/// conversion thread draws the cursor in and converts them to BT.709 4:2:0, the encoding
/// thread (which also opens and finishes the file) encodes them in order, so conversion
/// of the next frame overlaps encoding of this one.
/// Times: monotonic capture time minus the paused time; the file starts at the first frame.
class RecordingSession {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        QString path;                         ///< output file (reserved already, unless reservePath)
        /// Reserve path on the encoding thread (reserveOutputPath with these companions)
        /// rather than use it as it stands.
        bool reservePath = false;
        QStringList companionSuffixes;
        QSize size;                           ///< encoded size (even)
        std::int64_t averageBitRate = 12'000'000;
        int queueFrames = 15;                 ///< window images waiting for conversion
        int encodeQueueFrames = 4;            ///< converted frames waiting for the encoder
        std::chrono::nanoseconds minInterval{33'333'333}; ///< at most 30 frames a second
        std::chrono::nanoseconds keepAlive{500'000'000};  ///< a frame at least this often, so a crash loses little
        /// Pointer-only frames at most this often while the encoder is behind.
        std::chrono::nanoseconds pointerIntervalBehind{100'000'000};
        /// While the newest camera frame is younger than this, camera frames set the video's
        /// pace and window images wait for the next one.
        std::chrono::nanoseconds cameraFresh{100'000'000};
        /// Adds the microphone's track to the file before its header (on the thread).
        std::function<void(Mp4AudioOutput &)> addAudioTrack;
        /// Stops the microphone and writes the track's last packets, before the file closes;
        /// with an invalid time when the file could not be opened.
        std::function<void(MediaTime stop)> finishAudioTrack;
        /// Called once, on the thread that wrote, when writing the file fails (a full
        /// disk); nothing more is written after it.
        std::function<void(const QString &reason)> writeFailed;
        /// How the finished file replaces the fragmented one.
        std::shared_ptr<FileOperations> fileOperations = FileOperations::system();
        /// On the thread once the file is open, before opened is called: path is the file.
        std::function<void(const QString &path)> afterOpen;
        /// The free space the output folder needs at start (0: not checked); with less,
        /// the start fails and refusedForSpace() says why.
        std::int64_t startRoomBytes = 0;
        /// Called once per recording (on a capturing thread) when more than a tenth of the
        /// content frames of the last 5 s did not reach the file.
        std::function<void()> droppingFrames;
    };

    RecordingSession(Settings settings, CursorCompositor &compositor);
    ~RecordingSession();
    RecordingSession(const RecordingSession &) = delete;
    RecordingSession &operator=(const RecordingSession &) = delete;

    /// Starts the thread, which opens the file and encoder and then calls opened (on the
    /// thread) with the failure text, if any. After a failure the thread ends by itself.
    void begin(std::function<void(std::optional<QString>)> opened);
    /// The file being written: the reserved one once opened was called.
    QString path() const;
    /// The start failed because the folder had less room than startRoomBytes.
    bool refusedForSpace() const { return m_refusedForSpace.load(); }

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
    /// The part of the window images that is recorded, in top-down pixels (empty: all);
    /// it applies to frames submitted from now on (any thread).
    void setContentArea(QRect area);
    /// While frozen (a menu of the window's menu bar is open) no content frame is taken:
    /// the video keeps the last one, with the pointer still moving. Unfreezing asks for a
    /// fresh frame at the next tick (any thread).
    void setContentFrozen(bool frozen);
    /// Where the window images submitted from now on show the camera (any thread; kept
    /// while frozen, as the video keeps its window image).
    void setCameraPlacements(std::vector<CameraPlacement> placements);
    /// A new camera frame (the camera's thread). While the window shows the camera, it is
    /// drawn into the last window image and becomes the next content frame: the video
    /// gets every camera frame whatever the window's own pace, and window images that came
    /// meanwhile go in with it.
    void submitCameraFrame(const QImage &frame);
    /// A content frame was taken.
    bool hasContent() const;
    /// Now on the recording's timeline in ms (paused time cut out; 0 before the first
    /// frame); none while paused or after the stop.
    std::optional<std::int64_t> recordingTimeNowMs() const;

    /// The chapters marked so far (GUI thread, before end()); the final rewrite writes them.
    void setChapterMarks(std::vector<ChapterMark> marks);
    /// The captions (plain text; GUI thread, before end()); the final rewrite writes them
    /// as the file's text track, cut to the video's end.
    void setCaptionCues(std::vector<TextCue> cues);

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
    /// How far the file on disk plays, in ms (any thread): what a crash now would keep.
    std::int64_t writtenMs() const { return m_writtenUs.load() / 1000; }
    RecordingStats stats() const;

private:
    struct Job {
        enum class Kind { Content, Repeat, Stop } kind = Kind::Stop;
        QImage image;
        bool bottomUp = false;
        QRect area;
        std::int64_t adjustedNs = 0;
        CursorState cursor;
        QImage camera;                         ///< the newest camera frame
        std::vector<CameraPlacement> placements; ///< where image shows the camera
        bool output = true;                    ///< false: image only replaces the last one
        bool content = false;                  ///< a repeat that shows a new camera frame

        static Job make(Kind kind, QImage image, bool bottomUp, QRect area, std::int64_t adjustedNs, CursorState cursor)
        {
            Job job;
            job.kind = kind;
            job.image = std::move(image);
            job.bottomUp = bottomUp;
            job.area = area;
            job.adjustedNs = adjustedNs;
            job.cursor = cursor;
            return job;
        }
    };
    /// A converted frame for the encoding thread, or (frame null) the end at stopNs.
    struct EncodeItem {
        AVFrame *frame = nullptr;
        std::int64_t ptsUs = 0;
        bool content = false;
        std::int64_t stopNs = 0;
    };

    static std::int64_t nowNs();
    /// The encoder's queue is under half full.
    bool keepingUpLocked() const;
    bool dueLocked(std::int64_t now) const;
    void noteTakenLocked(std::int64_t now);
    /// Counts a content frame offered by the window (lost: it will not reach the file).
    void noteOfferLocked(bool lost);
    /// A content frame offered at now was not due: counted as lost beyond the rate cap.
    void notePacedLocked(std::int64_t now);
    /// Takes a repeat of the kept window image at now (the pointer, the keep-alive; content:
    /// a new camera frame, or a window image that waited for one), camera drawn over it.
    void takeRepeatLocked(std::int64_t now, const QImage &camera, bool content);
    /// Camera frames set the pace: the window shows the camera and it delivers.
    bool composingLocked(std::int64_t now) const;
    void pushLocked(Job job);
    void run(std::function<void(std::optional<QString>)> opened);
    void convertLoop();
    void process(Job &job);
    void convertLast(std::int64_t adjustedNs, const CursorState &cursor, bool content, const QImage &camera);
    AVFrame *takeFrame();
    void pushEncode(EncodeItem item);
    void noteQueueBytesLocked();
    RecordingResult finish(std::int64_t stopAdjustedNs);
    void recycle(QImage image);

    Settings m_settings;
    CursorCompositor &m_compositor;
    std::thread m_thread;        // opens, encodes, finishes
    std::thread m_convertThread; // started by m_thread once the file is open

    // Shared between the submitting threads and the worker.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<QImage> m_pool;
    int m_inFlight = 0;
    std::int64_t m_imageBytes = 0;        // one window image
    // Converted frames: free ones, and those waiting for the encoder.
    std::condition_variable m_frameFreed;
    std::condition_variable m_encodeWake;
    std::vector<AVFrame *> m_freeFrames;
    int m_framesAllocated = 0;
    std::deque<EncodeItem> m_encodeItems;
    bool m_failed = false;                // no more frames are encoded
    bool m_closed = false;
    bool m_paused = false;
    bool m_frozen = false;
    QRect m_area;
    std::vector<CameraPlacement> m_placements;
    QImage m_cameraFrame;
    std::int64_t m_cameraAtNs = 0;
    bool m_windowPending = false;         // a window image waits for the next camera frame
    bool m_haveContent = false;
    bool m_missed = false;
    bool m_cursorDirty = false;
    std::int64_t m_pauseStartNs = 0;
    std::int64_t m_resumedAtNs = 0;       // raw time of the last resume
    FramePacer m_pacer;
    std::int64_t m_offsetNs = 0;
    std::int64_t m_lastTakenNs = 0;
    std::int64_t m_stopNs = 0;            // adjusted stop time, once closed
    bool m_sharedSessionStarted = false;  // the first frame was taken (for the audio thread)
    std::int64_t m_sharedSessionSourceNs = 0;
    CursorState m_cursor;
    std::function<void(RecordingResult)> m_done;
    RecordingStats m_stats;
    std::vector<ChapterMark> m_chapterMarks;
    std::vector<TextCue> m_captionCues;

    // Encoding thread only.
    struct Writer;
    std::unique_ptr<Writer> m_writer;
    std::optional<QString> m_failure;

    // Conversion thread only (read by the encoding thread after the end item).
    std::unique_ptr<FrameConverter> m_converter;
    std::optional<QString> m_convertFailure;
    QImage m_last;
    bool m_lastBottomUp = false;
    QRect m_lastArea;
    std::vector<CameraPlacement> m_lastPlacements;
    QImage m_lastCamera;
    CameraComposer m_cameraComposer;
    CursorState m_lastCursor;
    bool m_sessionStarted = false;
    std::int64_t m_sessionSourceNs = 0;
    std::atomic<std::int64_t> m_lastObservedNs{0}; // video frames and audio ends
    void raiseLastObserved(std::int64_t ns);
    std::int64_t m_lastPtsUs = -1;
    std::int64_t m_lastSlot = -1;
    std::atomic<std::int64_t> m_framesEncoded{0};
    std::atomic<std::int64_t> m_writtenUs{0};
    std::atomic<bool> m_refusedForSpace{false};
    std::atomic<std::int64_t> m_contentEncoded{0};
    std::atomic<std::int64_t> m_workerCpuNs{0};
    std::atomic<std::int64_t> m_composeCpuNs{0};
    std::atomic<std::int64_t> m_encoderCpuNs{0};
};

} // namespace orvanta::host
