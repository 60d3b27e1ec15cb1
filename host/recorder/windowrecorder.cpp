// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/windowrecorder.h"

#include "window/logcategories.h"

#include "audio/recorderaudio.h"
#include "audio/recordermicrophone.h"
#include "recorder/mediawriter.h"
#include "recorder/mp4audiooutput.h"
#include "recorder/recordingfiles.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGRendererInterface>

#include <mutex>
#include <utility>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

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

struct WindowRecorder::CaptureHub {
    std::mutex mutex;
    std::shared_ptr<RecordingSession> session;
    QSize pixelSize;
    std::atomic<std::int64_t> renderNs { 0 };

    std::shared_ptr<RecordingSession> current(QSize *size)
    {
        std::lock_guard lock(mutex);
        *size = pixelSize;
        return session;
    }
};

namespace {

const QString kChaptersSuffix = QStringLiteral(".chapters.vtt");

QSize pixelSizeOf(const QQuickWindow *window)
{
    return (QSizeF(window->size()) * window->devicePixelRatio()).toSize();
}

// Render thread, right after the scene graph recorded its frame and before the swap.
void readBack(QQuickWindow *window, std::int64_t *spentNs, const std::shared_ptr<RecordingSession> &session, QSize size)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context || size.isEmpty() || !session->wantsFrame())
        return;
    const auto renderedAt = RecordingSession::Clock::now();
    QElapsedTimer timer;
    timer.start();
    const bool gles = context->isOpenGLES();
    QImage buffer = session->takeBuffer(size, gles ? QImage::Format_RGBA8888 : QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return;
    // Makes the commands recorded so far execute, so the back buffer holds the frame.
    window->beginExternalCommands();
    QOpenGLFunctions *gl = context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, size.width(), size.height(), gles ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, buffer.bits());
    window->endExternalCommands();
    session->submitContent(std::move(buffer), true, renderedAt);
    *spentNs += timer.nsecsElapsed();
}

} // namespace

WindowRecorder::WindowRecorder(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_hub(std::make_shared<CaptureHub>())
    , m_audioLink(std::make_shared<AudioLink>())
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(33);
    connect(&m_tick, &QTimer::timeout, this, &WindowRecorder::onTick);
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
    return m_hub->renderNs.load();
}

void WindowRecorder::start(RecorderStartOptions options, StartDone done)
{
    if (m_state != State::Idle)
        return done(RecorderError::alreadyRecording());
    if (!m_window || !m_window->isVisible() || !m_window->isExposed())
        return done(RecorderError::windowNotFound());
    if (options.maxLongEdge <= 0)
        return done(RecorderError::writerStartFailed(QStringLiteral("maxLongEdge must be above zero")));
    const QSize size = recordingSize(m_window->size(), m_window->devicePixelRatio(), options.maxLongEdge);
    if (size.width() < 2 || size.height() < 2)
        return done(RecorderError::writerStartFailed(QStringLiteral("the window is too small to record")));

    QString path;
    try {
        path = reserveOutputPath(options.outputPath, { QStringLiteral(".m4a"), QStringLiteral(".vtt"), kChaptersSuffix });
    } catch (const MediaError &error) {
        return done(RecorderError::writerStartFailed(error.text()));
    }

    if (!m_themeRead) {
        m_compositor.setTheme(CursorTheme::fromSession());
        m_themeRead = true;
    }
    m_compositor.clearCache();
    switch (m_window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::OpenGL:
        m_capturePath = CapturePath::GlReadBack;
        break;
    case QSGRendererInterface::Software:
        m_capturePath = CapturePath::SoftwareGrab;
        break;
    default:
        m_capturePath = CapturePath::WindowGrab;
        break;
    }

    // The microphone is configured once per recorder; its failures are only logged.
    const bool micAuthorised = m_audio->microphoneAuthorised();
    if (micAuthorised)
        m_audio->configureMicrophone();

    RecordingSession::Settings settings;
    settings.path = path;
    RecorderAudio *audio = m_audio.get();
    settings.addAudioTrack = [audio, micAuthorised](Mp4AudioOutput &output) {
        audio->primaryAudioInput(
            micAuthorised, [&output](const AVCodecContext *encoder) { return output.add(encoder); }, output);
        // Running before the first frame, so the track has sound from it on (what comes
        // earlier is dropped).
        audio->startMicrophone();
    };
    auto link = m_audioLink;
    settings.finishAudioTrack = [audio, link](MediaTime stop) {
        audio->stopMicrophoneAndFinishTrack(stop);
        link->set(nullptr);
    };
    settings.size = size;
    settings.averageBitRate = options.averageBitRate;
    // About half a second of frames, within a memory budget for large windows.
    const qint64 frameBytes = qint64(pixelSizeOf(m_window).width()) * pixelSizeOf(m_window).height() * 4;
    settings.queueFrames = int(std::clamp<qint64>((256LL << 20) / std::max<qint64>(frameBytes, 1), 4, 15));
    auto session = std::make_shared<RecordingSession>(settings, m_compositor);
    m_session = session;
    m_outputSize = size;
    m_guiNs = 0;
    m_guiSamplesUs.clear();
    m_hub->renderNs = 0;
    m_state = State::Starting;
    m_audioLink->set(session);
    const bool sidecar = options.audioSidecar;
    session->begin([this, session, done = std::move(done), sidecar, path](std::optional<QString> failure) {
        QMetaObject::invokeMethod(
            this,
            [this, session, done, failure, sidecar, path] {
                if (m_session != session)
                    return;
                if (failure) {
                    session->join();
                    m_audio->stopMicrophoneAndFinishTrack();
                    m_audio->reset();
                    m_audioLink->set(nullptr);
                    m_session.reset();
                    m_state = State::Idle;
                    return done(RecorderError::writerStartFailed(*failure));
                }
                m_sidecarRequested = sidecar;
                m_transcript.begin(companionPath(path, QStringLiteral(".vtt")));
                m_captionStartMs.reset();
                m_captionRunTouchedPause = false;
                m_resumedAtMs = -1;
                m_chapters.clear();
                m_chaptersWhilePaused.clear();
                // Before the first frame is asked for: no sample is written before it.
                m_audio->setUpSidecar(sidecar, path); // beside the file actually written
                m_state = State::Recording;
                attach();
                done(std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void WindowRecorder::attach()
{
    {
        std::lock_guard lock(m_hub->mutex);
        m_hub->session = m_session;
        m_hub->pixelSize = pixelSizeOf(m_window);
    }
    if (m_capturePath == CapturePath::GlReadBack) {
        auto hub = m_hub;
        QQuickWindow *window = m_window;
        m_renderConnection = connect(
            window, &QQuickWindow::afterRendering, window,
            [hub, window] {
                QSize size;
                if (auto session = hub->current(&size)) {
                    std::int64_t spent = 0;
                    readBack(window, &spent, session, size);
                    hub->renderNs += spent;
                }
            },
            Qt::DirectConnection);
    } else {
        m_swapConnection = connect(m_window, &QQuickWindow::frameSwapped, this, &WindowRecorder::onFrameSwapped);
    }
    m_session->tick(readCursor());
    m_tick.start();
    m_window->update(); // the first frame, even when nothing moves
}

void WindowRecorder::detach()
{
    {
        std::lock_guard lock(m_hub->mutex);
        m_hub->session.reset();
    }
    disconnect(m_renderConnection);
    disconnect(m_swapConnection);
    m_tick.stop();
}

void WindowRecorder::onFrameSwapped()
{
    if (!m_session || !m_window || m_grabbing)
        return;
    QElapsedTimer timer;
    timer.start();
    if (m_session->wantsFrame() && m_session->reserve()) {
        const auto renderedAt = RecordingSession::Clock::now();
        m_grabbing = true;
        QImage image = m_window->grabWindow();
        m_grabbing = false;
        if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32
            && image.format() != QImage::Format_ARGB32)
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            m_session->giveBack({});
        else
            m_session->submitContent(std::move(image), false, renderedAt);
    }
    noteGuiTime(timer.nsecsElapsed());
}

void WindowRecorder::onTick()
{
    if (!m_session || !m_window)
        return;
    QElapsedTimer timer;
    timer.start();
    {
        std::lock_guard lock(m_hub->mutex);
        m_hub->pixelSize = pixelSizeOf(m_window);
    }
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

void WindowRecorder::pause()
{
    if (m_state == State::Recording) {
        m_session->pause();
        if (m_captionStartMs)
            m_captionRunTouchedPause = true;
    }
}

void WindowRecorder::resume()
{
    if (m_state == State::Recording && m_session->isPaused()) {
        m_session->resume();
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

void WindowRecorder::stop(StopDone done)
{
    if (m_state == State::Idle || m_state == State::Starting)
        return done(RecorderError::notRecording());
    if (m_state == State::Stopping || !m_session)
        return done(RecorderError::invalidState());
    detach();
    m_state = State::Stopping;
    auto session = m_session;
    // Marks made during a pause that never ended fall after the video's end.
    m_chaptersWhilePaused.clear();
    session->setChapterMarks(std::exchange(m_chapters, {}));
    const bool sidecar = m_sidecarRequested;
    RecorderAudio *audio = m_audio.get();
    session->end([this, session, done = std::move(done), sidecar, audio](RecordingResult result) {
        // After the MP4: the sidecar, still on the recording's thread.
        const std::optional<QString> m4a = audio->finishSidecar();
        const std::optional<QString> sidecarReason = audio->sidecarFailureReason();
        QMetaObject::invokeMethod(
            this,
            [this, session, done, result, sidecar, m4a, sidecarReason] {
                session->join();
                m_lastStats = session->stats();
                if (m_session == session)
                    m_session.reset();
                m_state = State::Idle;
                m_compositor.clearCache();
                qCInfo(lcRecorder).noquote() << "stopped:" << result.path << "frames" << m_lastStats.framesEncoded
                                             << "dropped" << m_lastStats.framesDropped;
                m_audio->reset();
                // The transcript ends where the video ends, whatever became of the video.
                const std::optional<QString> vtt = m_transcript.finish(result.durationMs);
                m_captionStartMs.reset();
                if (result.failure) {
                    return done(sidecarReason ? RecorderError::sidecarWriterFailed(*sidecarReason)
                                              : RecorderError::writerStartFailed(*result.failure));
                }
                RecorderStopReply reply;
                if (!result.chapters.empty())
                    reply.chapters = writeChaptersVtt(companionPath(result.path, kChaptersSuffix), result.chapters);
                reply.vtt = vtt;
                reply.chapterCount = std::int64_t(result.chapters.size());
                reply.mp4 = result.path;
                reply.durationMs = result.durationMs;
                reply.sidecarRequested = sidecar;
                reply.m4a = m4a;
                reply.sidecarFailureReason = sidecarReason;
                done(reply);
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvanta::host
