// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/windowrecorder.h"

#include "common/logcategories.h"

#include "audio/recorderaudio.h"
#include "audio/recordermicrophone.h"
#include "media/mediawriter.h"
#include "recorder/mp4audiooutput.h"
#include "recorder/recordingfiles.h"

#include <QCursor>
#include <QFileInfo>
#include <QDebug>
#include <QGuiApplication>
#include <QQuickItem>

#include <algorithm>
#include <mutex>
#include <utility>

namespace orvanta::host {

/// The recording the microphone callback writes into, shared with the audio thread.
struct WindowRecorder::AudioLink {
    std::mutex mutex;
    std::shared_ptr<RecordingSession> session;
    std::shared_ptr<RecordingSession> get()
    {
        std::lock_guard lock(mutex);
        return session;
    }
    void set(std::shared_ptr<RecordingSession> s)
    {
        std::lock_guard lock(mutex);
        session = std::move(s);
    }
};

namespace {

const QString kChaptersSuffix = QStringLiteral(".chapters.vtt");

} // namespace

WindowRecorder::WindowRecorder(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_capture(std::make_unique<WindowCapture>(window))
    , m_audioLink(std::make_shared<AudioLink>())
{
    m_capture->setGuiTimeObserver([this](std::int64_t ns) { noteGuiTime(ns); });
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(33);
    connect(&m_tick, &QTimer::timeout, this, &WindowRecorder::onTick);
    m_diskTimer.setInterval(1000);
    connect(&m_diskTimer, &QTimer::timeout, this, [this] { checkDisk(false); });
    // The microphone follows the recording from its start until its file is finished.
    auto link = m_audioLink;
    m_audio = std::make_unique<RecorderAudio>(
        std::make_unique<RecorderMicrophone>(),
        [link] {
            const auto session = link->get();
            return session ? session->audioTimeline() : RecorderTimeline {};
        },
        [link](MediaTime end) {
            if (const auto session = link->get())
                session->observeAudioEnd(end);
        });
    m_audio->setSilenceHandler([this](bool silent, const QString &device) {
        // The audio thread; the recorder outlives it (its destructor stops the microphone).
        QMetaObject::invokeMethod(
            this,
            [this, silent, device] {
                if (m_state == State::Recording)
                    Q_EMIT microphoneSilence(silent, device);
            },
            Qt::QueuedConnection);
    });
}

WindowRecorder::~WindowRecorder()
{
    detach();
    if (m_session) {
        // Closing while recording: finish the file rather than leave it fragmented.
        m_session->end(nullptr);
        m_session->join();
        m_audio->finishSidecar();
    }
}

std::int64_t WindowRecorder::frameCount() const
{
    return m_session ? m_session->framesEncoded() : m_lastStats.framesEncoded;
}

RecordingStats WindowRecorder::stats() const
{
    return m_session ? m_session->stats() : m_lastStats;
}

std::int64_t WindowRecorder::renderThreadNs() const
{
    return m_capture->renderThreadNs();
}

void WindowRecorder::start(RecorderStartOptions options, StartDone done)
{
    if (m_state != State::Idle)
        return done(RecorderError::alreadyRecording());
    if (!m_window || !m_window->isVisible() || !m_window->isExposed())
        return done(RecorderError::windowNotFound());
    if (options.maxLongEdge <= 0)
        return done(RecorderError::writerStartFailed(QStringLiteral("maxLongEdge must be above zero")));
    const QSize size = recordingSize(WindowCapture::contentAreaOf(m_window).size(), m_window->devicePixelRatio(), options.maxLongEdge);
    if (size.width() < 2 || size.height() < 2)
        return done(RecorderError::writerStartFailed(QStringLiteral("the window is too small to record")));

    if (!m_themeRead) {
        m_compositor.setTheme(CursorTheme::fromSession());
        m_themeRead = true;
    }
    m_compositor.clearCache();
    m_capture->choosePath();

    // Everything that waits for the file system, the sound server or the encoder runs on
    // the recording's thread: the name reserved, the microphone checked and configured,
    // the file, encoder and sidecar opened. done runs once that is over.
    RecordingSession::Settings settings;
    settings.path = options.outputPath;
    settings.reservePath = true;
    settings.companionSuffixes = { QStringLiteral(".m4a"), QStringLiteral(".vtt"), kChaptersSuffix };
    RecorderAudio *audio = m_audio.get();
    settings.addAudioTrack = [audio](Mp4AudioOutput &output) {
        // The microphone is configured once per recorder; its failures are only logged.
        const bool micAuthorised = audio->microphoneAuthorised();
        if (micAuthorised)
            audio->configureMicrophone();
        audio->primaryAudioInput(
            micAuthorised, [&output](const AVCodecContext *encoder) { return output.add(encoder); }, output);
        // Running before the first frame, so the track has sound from it on (what comes
        // earlier is dropped).
        audio->startMicrophone();
    };
    settings.fileOperations = m_fileOperations;
    const quint64 number = ++m_recordingNumber;
    settings.droppingFrames = [this, number] {
        QMetaObject::invokeMethod(
            this,
            [this, number] {
                if (number == m_recordingNumber && m_state == State::Recording)
                    Q_EMIT droppingFrames();
            },
            Qt::QueuedConnection);
    };
    settings.writeFailed = [this, number](const QString &reason) {
        // On the thread that wrote; the recording ends on the GUI thread. The recorder
        // outlives the recording's threads (its destructor waits for them).
        QMetaObject::invokeMethod(
            this, [this, number, reason] { failRecording(number, reason); }, Qt::QueuedConnection);
    };
    auto link = m_audioLink;
    settings.finishAudioTrack = [audio, link](MediaTime stop) {
        audio->stopMicrophoneAndFinishTrack(stop);
        link->set(nullptr);
    };
    const bool sidecar = options.audioSidecar;
    // Before the first frame is asked for: no sample is written before it.
    settings.afterOpen = [audio, sidecar, operations = m_fileOperations](const QString &path) {
        audio->setUpSidecar(sidecar, path, operations);
    };
    settings.size = size;
    settings.averageBitRate = options.averageBitRate;
    // Room for 20 s at the quality's rate and the audio (twice with the sidecar), or the
    // start is refused before the disk fills up.
    const std::int64_t estimatedBytesPerSecond
        = (options.averageBitRate + 128'000 * (options.audioSidecar ? 2 : 1)) / 8;
    // A start the disk check would stop at once is refused instead.
    settings.startRoomBytes = std::max(std::int64_t(DiskForecast::kStartRoomSeconds) * estimatedBytesPerSecond,
        m_diskWatch ? DiskForecast::finishReserveBytes(0) : 0);
    // Short queues: at stop what waits is encoded before the files are final, and a crash
    // loses it. Window images wait briefly (conversion keeps up); the encoder's backlog
    // is about 0.2 s of frames, so a stop drains in a fraction of a second.
    const QSize pixels = WindowCapture::pixelSizeOf(m_window);
    const qint64 frameBytes = qint64(pixels.width()) * pixels.height() * 4;
    settings.queueFrames = int(std::clamp<qint64>((96LL << 20) / std::max<qint64>(frameBytes, 1), 3, 4));
    settings.encodeQueueFrames = 5;
    auto session = std::make_shared<RecordingSession>(settings, m_compositor);
    m_session = session;
    m_outputSize = size;
    m_guiNs = 0;
    m_guiSamplesUs.clear();
    m_state = State::Starting;
    m_audioLink->set(session);
    const std::int64_t bitRate = options.averageBitRate;
    session->begin([this, session, done = std::move(done), sidecar, bitRate, estimatedBytesPerSecond](
                       std::optional<QString> failure) {
        QMetaObject::invokeMethod(
            this,
            [this, session, done, failure, sidecar, bitRate, estimatedBytesPerSecond] {
                if (m_session != session)
                    return;
                std::optional<StopDone> pendingStop = std::exchange(m_pendingStop, std::nullopt);
                if (failure) {
                    session->join();
                    m_audio->reset();
                    m_session.reset();
                    m_state = State::Idle;
                    done(session->refusedForSpace() ? RecorderError::notEnoughDiskSpace()
                                                    : RecorderError::writerStartFailed(*failure));
                    if (pendingStop)
                        (*pendingStop)(RecorderError::notRecording());
                    return;
                }
                const QString path = session->path();
                static const char *const renderers[]
                    = { "OpenGL, read back after each frame", "software scene graph", "window grab" };
                qCInfo(lcRecorder).noquote()
                    << QStringLiteral("recording started: %1, %2x%3 (the content below the menu bar), at most 30 "
                                      "frames a second, libx265 at %4 kbit/s, renderer: %5")
                           .arg(path)
                           .arg(m_outputSize.width())
                           .arg(m_outputSize.height())
                           .arg(bitRate / 1000)
                           .arg(QLatin1String(renderers[int(m_capture->path())]));
                m_sidecarRequested = sidecar;
                m_transcript.begin(companionPath(path, QStringLiteral(".vtt")));
                m_captionStartMs.reset();
                m_captionRunTouchedPause = false;
                m_resumedAtMs = -1;
                m_chapters.clear();
                m_chaptersWhilePaused.clear();
                m_state = State::Recording;
                attach();
                m_forecast.emplace(estimatedBytesPerSecond);
                m_diskLowSent = false;
                m_recordedMs = 0;
                updateSleepInhibition();
                done(std::nullopt);
                if (m_diskWatch) {
                    m_diskTimer.start();
                    checkDisk(true);
                }
                // A stop that came while the file was opening ends the recording now.
                if (pendingStop)
                    stop(std::move(*pendingStop));
            },
            Qt::QueuedConnection);
    });
}

void WindowRecorder::attach()
{
    m_capture->attach(m_session);
    m_session->tick(readCursor());
    m_tick.start();
}

void WindowRecorder::detach()
{
    m_capture->detach();
    m_tick.stop();
}

void WindowRecorder::onTick()
{
    if (!m_session || !m_window)
        return;
    QElapsedTimer timer;
    timer.start();
    m_capture->refresh();
    if (m_session->tick(readCursor()) == RecordingSession::TickAction::RenderAgain)
        m_window->update();
    noteGuiTime(timer.nsecsElapsed());
}

void WindowRecorder::noteGuiTime(std::int64_t ns)
{
    m_guiNs += ns;
    if (m_guiSamplesUs.size() < 1'000'000)
        m_guiSamplesUs.push_back(std::int32_t(ns / 1000));
}

CursorState WindowRecorder::readCursor()
{
    CursorState state;
    state.window = QSizeF(m_window->size());
    // The window's position now, not at start: the pointer stays right after a move.
    state.local = m_window->mapFromGlobal(QPointF(QCursor::pos()));
    const QCursor cursor = QGuiApplication::overrideCursor() ? *QGuiApplication::overrideCursor() : m_window->cursor();
    state.shape = cursor.shape();
    if (state.shape == Qt::BitmapCursor) {
        const QPixmap pixmap = cursor.pixmap();
        if (pixmap.cacheKey() != m_bitmapKey) {
            m_bitmapKey = pixmap.cacheKey();
            m_bitmap = pixmap.toImage();
        }
        state.bitmap = m_bitmap;
        state.bitmapKey = m_bitmapKey;
        state.bitmapHotSpot = QPointF(cursor.hotSpot()) / (pixmap.isNull() ? 1.0 : pixmap.devicePixelRatio());
    }
    return state;
}

void WindowRecorder::setSleepInhibitor(std::unique_ptr<SleepInhibitor> inhibitor)
{
    m_awake = std::move(inhibitor);
}

void WindowRecorder::updateSleepInhibition()
{
    const bool wanted = m_state == State::Recording && m_session && !m_session->isPaused();
    if (!m_awake) {
        if (!wanted)
            return;
        m_awake = std::make_unique<SleepInhibitor>();
    }
    m_awake->setInhibited(wanted);
}

void WindowRecorder::pause()
{
    if (m_state == State::Recording) {
        m_session->pause();
        updateSleepInhibition();
        if (m_captionStartMs)
            m_captionRunTouchedPause = true;
    }
}

void WindowRecorder::resume()
{
    if (m_state == State::Recording && m_session->isPaused()) {
        m_session->resume();
        updateSleepInhibition();
        m_resumedAtMs = m_session->recordingTimeNowMs().value_or(0);
        // What changed during the pause (another slot shown) is filmed now, not at the
        // next tick, so it starts with its chapter.
        if (m_window)
            m_window->update();
        for (ChapterMark &mark : std::exchange(m_chaptersWhilePaused, {})) {
            mark.startMs = m_resumedAtMs;
            m_chapters = withChapterMark(std::move(m_chapters), std::move(mark));
        }
    }
}

namespace {
// A run whose first words are heard this soon after a resume began while paused.
constexpr std::int64_t kResumeGraceMs = 400;
} // namespace

void WindowRecorder::noteCaption(const QString &text, bool final)
{
    if (m_state != State::Recording || !m_session)
        return;
    const std::optional<std::int64_t> now = m_session->recordingTimeNowMs();
    if (!now) {
        // Said while paused: like the video, the transcript leaves it out.
        if (m_captionStartMs || !text.trimmed().isEmpty())
            m_captionRunTouchedPause = true;
        if (final) {
            m_captionStartMs.reset();
            m_captionRunTouchedPause = false;
        }
        return;
    }
    if (!final) {
        if (!m_captionStartMs && !text.trimmed().isEmpty()) {
            m_captionStartMs = *now;
            // First words heard just after a resume were spoken while paused.
            if (m_resumedAtMs >= 0 && *now - m_resumedAtMs < kResumeGraceMs)
                m_captionRunTouchedPause = true;
        }
        return;
    }
    const std::int64_t start = m_captionStartMs.value_or(*now);
    const bool dropped = m_captionRunTouchedPause;
    m_captionStartMs.reset();
    m_captionRunTouchedPause = false;
    if (dropped)
        return;
    m_transcript.add(start, *now, text);
}

void WindowRecorder::markChapter(const QString &key, const QString &title)
{
    if (m_state != State::Recording || !m_session)
        return;
    const std::optional<std::int64_t> now = m_session->recordingTimeNowMs();
    if (!now)
        m_chaptersWhilePaused.push_back({ 0, key, title });
    else
        m_chapters = withChapterMark(std::move(m_chapters), { *now, key, title });
}

void WindowRecorder::checkDisk(bool atStart)
{
    if (m_state != State::Recording || !m_session || !m_forecast || m_failing || m_stoppingForDisk)
        return;
    const QString path = m_session->path();
    const std::int64_t free = freeBytesFor(path);
    if (free < 0)
        return;
    // Paused time writes nothing and is left out of the rate.
    if (const std::optional<std::int64_t> now = m_session->recordingTimeNowMs()) {
        m_recordedMs = *now;
        std::int64_t bytes = QFileInfo(path).size();
        if (m_sidecarRequested)
            bytes += QFileInfo(companionPath(path, QStringLiteral(".m4a"))).size();
        m_forecast->addSample(*now, bytes);
    }
    const double secondsLeft = m_forecast->secondsLeft(free);
    if (atStart && secondsLeft < DiskForecast::kShortRoomSeconds) {
        qCInfo(lcRecorder).noquote() << QStringLiteral("room for about %1 s of recording (%2 KB free)")
                                            .arg(qint64(secondsLeft))
                                            .arg(free / 1024);
        Q_EMIT diskSpaceShort(DiskForecast::minutesText(secondsLeft));
    }
    switch (m_forecast->verdict(free, m_recordedMs)) {
    case DiskForecast::Verdict::Enough:
        return;
    case DiskForecast::Verdict::Low:
        if (!std::exchange(m_diskLowSent, true)) {
            qCWarning(lcRecorder).noquote() << QStringLiteral("disk almost full: room for about %1 s of recording (%2 KB free)")
                                                   .arg(qint64(secondsLeft))
                                                   .arg(free / 1024);
            Q_EMIT diskLow(DiskForecast::minutesText(secondsLeft));
        }
        return;
    case DiskForecast::Verdict::AlmostFull:
        break;
    }
    // Stopped while the finish still has room, rather than failing on a full disk.
    qCWarning(lcRecorder).noquote()
        << QStringLiteral("the disk is almost full (%1 KB free, about %2 s of recording): stopping the recording")
               .arg(free / 1024)
               .arg(qint64(secondsLeft));
    m_stoppingForDisk = true;
    m_diskTimer.stop();
    stopRecording([this](std::variant<RecorderStopReply, RecorderError> outcome) {
        m_stoppingForDisk = false;
        // A failed finish has sent its own failure already.
        if (const auto *reply = std::get_if<RecorderStopReply>(&outcome))
            Q_EMIT stoppedForDiskSpace(*reply);
        for (const StopDone &done : std::exchange(m_stopsDuringDiskStop, {}))
            done(outcome);
    });
}

void WindowRecorder::stop(StopDone done)
{
    if (m_stoppingForDisk) {
        // Already stopping: the same files answer this stop too.
        m_stopsDuringDiskStop.push_back(std::move(done));
        return;
    }
    stopRecording(std::move(done));
}

void WindowRecorder::stopRecording(StopDone done)
{
    if (m_failing) {
        // The recording is already ending by itself: answer with what ended it.
        m_stopsDuringFailure.push_back(std::move(done));
        return;
    }
    if (m_state == State::Starting) {
        if (m_pendingStop)
            return done(RecorderError::invalidState());
        m_pendingStop = std::move(done);
        return;
    }
    if (m_state == State::Idle)
        return done(RecorderError::notRecording());
    if (m_state == State::Stopping || !m_session)
        return done(RecorderError::invalidState());
    if (m_pendingStop)
        return done(RecorderError::invalidState());
    // Stopped before the first frame came (a stop sent with the start): a file without a
    // picture would not play, so the first frame is waited for, briefly, without blocking.
    if (!m_session->hasContent()) {
        if (!m_waitingForFirstFrame) {
            m_waitingForFirstFrame = true;
            m_firstFrameWait.start();
        }
        if (m_firstFrameWait.elapsed() < kFirstFrameWaitMs) {
            m_pendingStop = std::move(done);
            QTimer::singleShot(10, this, [this] {
                if (auto pending = std::exchange(m_pendingStop, std::nullopt))
                    stopRecording(std::move(*pending));
            });
            return;
        }
    }
    m_waitingForFirstFrame = false;
    const bool sidecar = m_sidecarRequested;
    closeRecording([this, done = std::move(done), sidecar](Closed closed) {
        // The MP4's own failure says what happened to the recording; a sidecar reason
        // that followed from it (the same full disk) would only mislead.
        if (closed.result.failure) {
            // The event names the part that was kept, which the stop's error cannot.
            Q_EMIT recordingFailed(*closed.result.failure, closed.result.path);
            return done(RecorderError::writerStartFailed(*closed.result.failure));
        }
        RecorderStopReply reply;
        reply.chapters = closed.chapters;
        reply.chapterCount = std::int64_t(closed.result.chapters.size());
        reply.vtt = closed.vtt;
        reply.mp4 = closed.result.path;
        reply.durationMs = closed.result.durationMs;
        reply.sidecarRequested = sidecar;
        reply.m4a = closed.m4a;
        reply.sidecarFailureReason = closed.sidecarFailureReason;
        done(reply);
    });
}

void WindowRecorder::failRecording(quint64 recording, const QString &reason)
{
    // A stop already under way reports the failure itself.
    if (recording != m_recordingNumber || m_state != State::Recording || m_failing)
        return;
    m_failing = true;
    qCWarning(lcRecorder).noquote() << "recording failed:" << reason;
    closeRecording([this, reason](Closed closed) {
        m_failing = false;
        const std::vector<StopDone> stops = std::exchange(m_stopsDuringFailure, {});
        Q_EMIT recordingFailed(reason, closed.result.path);
        for (const StopDone &done : stops)
            done(RecorderError::writerStartFailed(reason));
    });
}

void WindowRecorder::closeRecording(std::function<void(Closed)> done)
{
    detach();
    m_diskTimer.stop();
    m_state = State::Stopping;
    updateSleepInhibition();
    m_forecast.reset();
    auto session = m_session;
    // Marks made during a pause that never ended fall after the video's end.
    m_chaptersWhilePaused.clear();
    session->setChapterMarks(std::exchange(m_chapters, {}));
    session->setCaptionCues(m_transcript.plainCues());
    RecorderAudio *audio = m_audio.get();
    TranscriptWriter *transcript = &m_transcript;
    session->end([this, session, done = std::move(done), audio, transcript](RecordingResult result) {
        // After the MP4, still on the recording's thread: the sidecar, then the transcript
        // (it ends where the video ends, whatever became of the video; the GUI thread
        // leaves it alone while stopping) and the chapters.
        Closed closed { std::move(result), audio->finishSidecar(), audio->sidecarFailureReason(), std::nullopt,
            std::nullopt };
        closed.vtt = transcript->finish(closed.result.durationMs);
        if (!closed.result.failure && !closed.result.chapters.empty())
            closed.chapters
                = writeChaptersVtt(companionPath(closed.result.path, kChaptersSuffix), closed.result.chapters);
        QMetaObject::invokeMethod(
            this,
            [this, session, done, closed]() mutable {
                session->join();
                m_lastStats = session->stats();
                if (m_session == session)
                    m_session.reset();
                m_state = State::Idle;
                m_compositor.clearCache();
                const RecordingStats &st = m_lastStats;
                qCInfo(lcRecorder).noquote()
                    << QStringLiteral("stopped: %1, %2 ms; content frames offered %3, encoded %4, left out %5 (%6 "
                                      "for a full queue); longest gap %7 ms; encoder %8 ms of CPU per frame")
                           .arg(closed.result.path)
                           .arg(closed.result.durationMs)
                           .arg(st.contentOffered())
                           .arg(st.contentEncoded)
                           .arg(st.contentLost())
                           .arg(st.contentDropped)
                           .arg(st.longestGapUs / 1000)
                           .arg(st.framesEncoded > 0 ? double(st.encoderCpuNs) / st.framesEncoded / 1e6 : 0.0, 0, 'f', 1);
                m_audio->reset();
                m_captionStartMs.reset();
                done(std::move(closed));
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvanta::host
