// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cursor/cursorcompositor.h"
#include "power/sleepinhibitor.h"
#include "recorder/diskforecast.h"
#include "recorder/recordererror.h"
#include "recorder/recordingsession.h"
#include "recorder/transcriptwriter.h"
#include "recorder/windowcapture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orvanta::host {

class RecorderAudio;

struct RecorderStartOptions {
    QString outputPath;
    bool audioSidecar = false;
    int maxLongEdge = 1920;
    std::int64_t averageBitRate = 12'000'000;
};

/// What "stop" answers.
struct RecorderStopReply {
    QString mp4;                                ///< the file actually written (may differ from the requested path)
    std::int64_t durationMs = 0;
    bool sidecarRequested = false;
    std::optional<QString> m4a;                 ///< sidecar path when one was completed
    std::optional<QString> sidecarFailureReason;
    std::optional<QString> vtt;                 ///< caption transcript, when captions ran while recording
    std::optional<QString> chapters;            ///< the chapters file, when a chapter was marked
    std::int64_t chapterCount = 0;
};

/// Records the window it was made for, and nothing else, to an HEVC MP4: the content below
/// its menu bar (the page's header), which stays still while one of its menus is open. Frames come
/// from Qt's own rendering when the content changes or the pointer moves (at most 30 a
/// second); conversion and encoding run on the recording's thread. All public functions
/// are called on the GUI thread; callbacks come back on it.
class WindowRecorder : public QObject {
    Q_OBJECT
public:
    explicit WindowRecorder(QQuickWindow *window, QObject *parent = nullptr);
    ~WindowRecorder() override;

    using StartDone = std::function<void(std::optional<RecorderError>)>;
    using StopDone = std::function<void(std::variant<RecorderStopReply, RecorderError>)>;

    /// Starts recording; done runs once the file is open and frames flow, or with the error.
    /// Returns at once: the file, encoder and microphone are opened on the recording's thread.
    void start(RecorderStartOptions options, StartDone done);
    /// Marks the start of a pause; nothing while not recording or already paused.
    void pause();
    /// Ends a pause, cutting its time out of the file; nothing unless paused.
    void resume();
    /// Stops and closes the file; done gets the reply map's content or the error. A stop
    /// while the start is still opening runs once it is open (or answers "not recording"
    /// when the start fails).
    void stop(StopDone done);
    /// How finished files replace their fragmented copies (tests watch or break it).
    void setFileOperations(std::shared_ptr<FileOperations> operations) { m_fileOperations = std::move(operations); }
    /// Whether free space is watched while recording (tests of a disk filling up faster
    /// than once a second turn it off to reach the writer's own failure).
    void setDiskWatch(bool on) { m_diskWatch = on; }
    /// What keeps the computer awake while recording (tests give one on buses of their own).
    void setSleepInhibitor(std::unique_ptr<SleepInhibitor> inhibitor);
    /// A caption transcript of the recogniser (partial or final), on the GUI thread. While
    /// recording, each final text becomes a cue of the transcript beside the MP4: from the
    /// moment its first words were heard to the moment it was final.
    void noteCaption(const QString &text, bool final);
    /// The stage now shows the slot key, titled title: a chapter mark at this moment of the
    /// recording (while paused: at the resume). Nothing unless recording.
    void markChapter(const QString &key, const QString &title);

    bool isRecording() const { return m_state == State::Recording || m_state == State::Stopping; }
    bool isPaused() const { return m_session && m_session->isPaused(); }
    /// Frames written to the current (or last) recording.
    std::int64_t frameCount() const;
    /// How far the current recording's file plays on disk, in ms (0 when idle).
    std::int64_t writtenMs() const { return m_session ? m_session->writtenMs() : 0; }
    /// Figures of the current (or last) recording.
    RecordingStats stats() const;
    /// GUI-thread time spent taking frames and following the pointer, and how often.
    std::int64_t guiThreadNs() const { return m_guiNs; }
    /// The GUI-thread time of each frame grab or pointer check, in microseconds.
    const std::vector<std::int32_t> &guiThreadSamplesUs() const { return m_guiSamplesUs; }
    /// Render-thread time spent reading frames back.
    std::int64_t renderThreadNs() const;
    CapturePath capturePath() const { return m_capture->path(); }
    /// The encoded size of the current (or last) recording.
    QSize outputSize() const { return m_outputSize; }

    CursorCompositor &cursorCompositor() { return m_compositor; }

Q_SIGNALS:
    /// Writing failed mid-recording (a full disk): the recording has ended by itself and
    /// the recorder is idle. path: the MP4 holding what was written before (it plays).
    void recordingFailed(const QString &reason, const QString &path);
    /// More than a tenth of the content frames of the last 5 s did not reach the file (at
    /// most once per recording).
    void droppingFrames();
    /// The microphone turned silent during the recording (silent true, device: its name;
    /// at most once per recording), or sound returned after that (silent false).
    void microphoneSilence(bool silent, const QString &device);
    /// At start: the disk holds less than 10 minutes of this recording.
    void diskSpaceShort(int minutesLeft);
    /// Less than 2 minutes of recording fit on the disk (at most once per recording).
    void diskLow(int minutesLeft);
    /// The disk was almost full: the recording was stopped and finished like a user's
    /// stop, before the disk filled up; reply is what the stop would have answered.
    void stoppedForDiskSpace(const RecorderStopReply &reply);

private:
    enum class State { Idle, Starting, Recording, Stopping };
    struct AudioLink;

    void attach();
    void detach();
    /// What closing a recording left: the MP4's result, the sidecar and the transcript.
    struct Closed {
        RecordingResult result;
        std::optional<QString> m4a;
        std::optional<QString> sidecarFailureReason;
        std::optional<QString> vtt;
        std::optional<QString> chapters; ///< the chapters file, when written
    };
    /// Closes the running recording (stop, or a failed write); done runs on the GUI thread
    /// once the recorder is idle.
    void closeRecording(std::function<void(Closed)> done);
    void failRecording(quint64 recording, const QString &reason);
    void stopRecording(StopDone done);
    /// Every second: how long the free space lasts; warns, or stops before it runs out.
    void checkDisk(bool atStart);
    /// The computer stays awake while recording and not paused.
    void updateSleepInhibition();
    void onTick();
    CursorState readCursor();

    QPointer<QQuickWindow> m_window;
    CursorCompositor m_compositor;
    bool m_themeRead = false;
    State m_state = State::Idle;
    std::shared_ptr<RecordingSession> m_session;
    std::unique_ptr<WindowCapture> m_capture;
    std::shared_ptr<AudioLink> m_audioLink;
    QTimer m_tick;
    QSize m_outputSize;
    std::int64_t m_guiNs = 0;
    std::vector<std::int32_t> m_guiSamplesUs;
    void noteGuiTime(std::int64_t ns);
    qint64 m_bitmapKey = 0;
    QImage m_bitmap;
    bool m_sidecarRequested = false;
    std::optional<StopDone> m_pendingStop;
    static constexpr qint64 kFirstFrameWaitMs = 2000;
    bool m_waitingForFirstFrame = false;
    QElapsedTimer m_firstFrameWait;
    TranscriptWriter m_transcript;
    // The caption run being heard: its first words' time on the recording's timeline, and
    // whether a pause touched it (its words may then have been said while paused).
    std::optional<std::int64_t> m_captionStartMs;
    bool m_captionRunTouchedPause = false;
    std::int64_t m_resumedAtMs = -1;
    std::vector<ChapterMark> m_chapters;
    std::vector<ChapterMark> m_chaptersWhilePaused; // marked during the pause, placed at the resume
    std::unique_ptr<RecorderAudio> m_audio; // microphone track and sidecar
    RecordingStats m_lastStats;
    std::shared_ptr<FileOperations> m_fileOperations = FileOperations::system();
    // Stop calls that arrived while a failed recording was being closed.
    std::vector<StopDone> m_stopsDuringFailure;
    bool m_failing = false;
    QTimer m_diskTimer;
    std::unique_ptr<SleepInhibitor> m_awake; // made on the first recording
    bool m_diskWatch = true;
    std::optional<DiskForecast> m_forecast;
    bool m_diskLowSent = false;
    std::int64_t m_recordedMs = 0;
    // Stopping because the disk is almost full; stop calls meanwhile get its reply.
    bool m_stoppingForDisk = false;
    std::vector<StopDone> m_stopsDuringDiskStop;
    quint64 m_recordingNumber = 0;
};

} // namespace orvanta::host
