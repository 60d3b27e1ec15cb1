// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recordingsession.h"

#include "window/logcategories.h"

#include "recorder/mediawriter.h"
#include "recorder/mp4audiooutput.h"
#include "recorder/videoencoder.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace orvanta::host {

namespace {

std::int64_t threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// CPU time of every thread of this process with the given name (Linux /proc).
std::int64_t cpuNsOfThreadsNamed(const QByteArray &name)
{
    std::int64_t total = 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        total += (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * (1'000'000'000 / ticks);
    }
    return total;
}

constexpr char kThreadName[] = "orvanta-encode";

} // namespace

struct RecordingSession::Writer {
    MediaWriter file;
    VideoEncoder video;
    Mp4AudioOutput audio { file };
    Writer(const Settings &settings)
        : file(settings.path)
        , video(VideoEncoderSettings { settings.size, settings.averageBitRate, 60, 30 }, file)
    {
        if (settings.addAudioTrack)
            settings.addAudioTrack(audio);
        file.start();
    }
};

RecordingSession::RecordingSession(Settings settings, CursorCompositor &compositor)
    : m_settings(std::move(settings))
    , m_compositor(compositor)
{
}

RecordingSession::~RecordingSession()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_closed = true;
            Job stop { Job::Kind::Stop, {}, false, m_paused ? m_pauseStartNs - m_offsetNs : nowNs() - m_offsetNs, {} };
            m_jobs.push_back(std::move(stop));
            m_wake.notify_one();
        }
    }
    join();
}

std::int64_t RecordingSession::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void RecordingSession::begin(std::function<void(std::optional<QString>)> opened)
{
    m_thread = std::thread([this, opened = std::move(opened)] { run(opened); });
}

void RecordingSession::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool RecordingSession::wantsFrame()
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_paused)
        return false;
    if (m_haveContent && nowNs() - m_lastTakenNs < m_settings.minInterval.count()) {
        m_missed = true;
        return false;
    }
    return true;
}

bool RecordingSession::reserve()
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    if (m_inFlight >= m_settings.queueFrames) {
        ++m_stats.framesDropped;
        m_missed = true; // ask again once the queue has room
        return false;
    }
    ++m_inFlight;
    return true;
}

QImage RecordingSession::takeBuffer(QSize size, QImage::Format format)
{
    if (!reserve())
        return {};
    {
        std::lock_guard lock(m_mutex);
        while (!m_pool.empty()) {
            QImage image = std::move(m_pool.back());
            m_pool.pop_back();
            if (image.size() == size && image.format() == format)
                return image;
        }
    }
    return QImage(size, format);
}

void RecordingSession::giveBack(QImage buffer)
{
    recycle(std::move(buffer));
}

void RecordingSession::recycle(QImage image)
{
    std::lock_guard lock(m_mutex);
    --m_inFlight;
    if (!image.isNull() && m_pool.size() < 4)
        m_pool.push_back(std::move(image));
}

void RecordingSession::pushLocked(Job job)
{
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

void RecordingSession::submitContent(QImage frame, bool bottomUp, std::optional<Clock::time_point> takenAt)
{
    std::unique_lock lock(m_mutex);
    if (m_closed || m_paused) {
        lock.unlock();
        recycle(std::move(frame));
        return;
    }
    const std::int64_t now
        = takenAt ? std::chrono::duration_cast<std::chrono::nanoseconds>(takenAt->time_since_epoch()).count() : nowNs();
    m_lastTakenNs = std::max(m_lastTakenNs, now);
    if (!m_haveContent) {
        // The file starts at this frame (the first the worker will write). The microphone
        // learns it now, not once the slow first frame is encoded, or it would drop what it
        // took meanwhile.
        m_sharedSessionStarted = true;
        m_sharedSessionSourceNs = now - m_offsetNs;
    }
    m_haveContent = true;
    m_cursorDirty = false;
    ++m_stats.framesTaken;
    ++m_stats.contentFrames;
    pushLocked({ Job::Kind::Content, std::move(frame), bottomUp, now - m_offsetNs, m_cursor });
}

RecordingSession::TickAction RecordingSession::tick(const CursorState &cursor)
{
    std::lock_guard lock(m_mutex);
    if (!(cursor == m_cursor))
        m_cursorDirty = true;
    m_cursor = cursor;
    if (m_closed || m_paused || !m_haveContent)
        return TickAction::None;
    const std::int64_t now = nowNs();
    const std::int64_t since = now - m_lastTakenNs;
    if (since < m_settings.minInterval.count())
        return TickAction::None;
    if (m_missed) {
        m_missed = false;
        return TickAction::RenderAgain;
    }
    if (!m_cursorDirty && since < m_settings.keepAlive.count())
        return TickAction::None;
    if (int(m_jobs.size()) >= m_settings.queueFrames) {
        ++m_stats.framesDropped;
        return TickAction::None;
    }
    m_cursorDirty = false;
    m_lastTakenNs = now;
    ++m_stats.framesTaken;
    pushLocked({ Job::Kind::Repeat, {}, false, now - m_offsetNs, m_cursor });
    return TickAction::None;
}

void RecordingSession::pause()
{
    std::lock_guard lock(m_mutex);
    if (m_paused || m_closed)
        return;
    m_paused = true;
    m_pauseStartNs = nowNs();
}

void RecordingSession::resume()
{
    std::lock_guard lock(m_mutex);
    if (!m_paused || m_closed)
        return;
    m_offsetNs += nowNs() - m_pauseStartNs;
    m_paused = false;
    m_missed = true; // the window may have changed meanwhile: take a fresh frame
}

std::optional<std::int64_t> RecordingSession::recordingTimeNowMs() const
{
    std::lock_guard lock(m_mutex);
    if (m_paused || m_closed)
        return std::nullopt;
    if (!m_sharedSessionStarted)
        return 0;
    return std::max<std::int64_t>(0, (nowNs() - m_offsetNs - m_sharedSessionSourceNs) / 1'000'000);
}

bool RecordingSession::isPaused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void RecordingSession::setChapterMarks(std::vector<ChapterMark> marks)
{
    std::lock_guard lock(m_mutex);
    m_chapterMarks = std::move(marks);
}

void RecordingSession::end(std::function<void(RecordingResult)> done)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    m_closed = true;
    m_done = std::move(done);
    // Stopped while paused: the pause is never added, the file ends where it began.
    const std::int64_t stop = (m_paused ? m_pauseStartNs : nowNs()) - m_offsetNs;
    m_stopNs = stop;
    pushLocked({ Job::Kind::Stop, {}, false, stop, {} });
}

RecordingStats RecordingSession::stats() const
{
    std::lock_guard lock(m_mutex);
    RecordingStats stats = m_stats;
    stats.framesEncoded = m_framesEncoded.load();
    stats.workerCpuNs = m_workerCpuNs.load();
    stats.encoderCpuNs = m_encoderCpuNs.load();
    return stats;
}

void RecordingSession::run(std::function<void(std::optional<QString>)> opened)
{
    // The encoder's own threads inherit the name, so its CPU time can be told apart.
    pthread_setname_np(pthread_self(), kThreadName);
    const std::int64_t cpuStart = threadCpuNs();
    try {
        m_writer = std::make_unique<Writer>(m_settings);
    } catch (const MediaError &error) {
        m_writer.reset();
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        if (opened)
            opened(error.text());
        return;
    }
    if (opened)
        opened(std::nullopt);

    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.kind == Job::Kind::Stop) {
            RecordingResult result = finish(job.adjustedNs);
            m_workerCpuNs = threadCpuNs() - cpuStart;
            std::function<void(RecordingResult)> done;
            {
                std::lock_guard lock(m_mutex);
                done = std::move(m_done);
            }
            if (done)
                done(std::move(result));
            return;
        }
        process(job);
        m_workerCpuNs = threadCpuNs() - cpuStart;
    }
}

void RecordingSession::process(Job &job)
{
    if (job.kind == Job::Kind::Content) {
        if (!m_last.isNull())
            recycle(std::move(m_last));
        m_last = std::move(job.image);
        m_lastBottomUp = job.bottomUp;
    } else if (m_last.isNull()) {
        return;
    }
    encodeLast(job.adjustedNs, job.cursor);
}

void RecordingSession::encodeLast(std::int64_t adjustedNs, const CursorState &cursor)
{
    if (m_failure || !m_writer)
        return;
    if (!m_sessionStarted) {
        m_sessionStarted = true;
        m_sessionSourceNs = adjustedNs;
    }
    std::int64_t ptsUs = (adjustedNs - m_sessionSourceNs) / 1000;
    if (ptsUs <= m_lastPtsUs)
        ptsUs = m_lastPtsUs + 1;
    m_lastCursor = cursor;
    // The cursor is drawn into the kept frame and taken out again after conversion.
    const CursorCompositor::SavedArea saved = m_compositor.draw(m_last, m_lastBottomUp, cursor);
    try {
        m_writer->video.encode(m_last, m_lastBottomUp, ptsUs);
        m_lastPtsUs = ptsUs;
        ++m_framesEncoded;
        m_lastVideoNs = std::max(m_lastVideoNs, adjustedNs);
        raiseLastObserved(adjustedNs);
    } catch (const MediaError &error) {
        m_failure = error.text();
        qCWarning(lcRecorder).noquote() << "writing failed:" << error.text();
    }
    saved.restore(m_last);
}

void RecordingSession::raiseLastObserved(std::int64_t ns)
{
    std::int64_t current = m_lastObservedNs.load();
    while (ns > current && !m_lastObservedNs.compare_exchange_weak(current, ns)) { }
}

RecorderTimeline RecordingSession::audioTimeline() const
{
    std::lock_guard lock(m_mutex);
    RecorderTimeline timeline;
    // The microphone runs on until the worker stops it; what it took before the stop counts.
    timeline.isRecording = true;
    if (m_closed)
        timeline.endTime = MediaTime::fromNanoseconds(m_stopNs);
    timeline.isPaused = m_paused;
    timeline.sessionStarted = m_sharedSessionStarted;
    timeline.sessionSourceTime = MediaTime::fromNanoseconds(m_sharedSessionSourceNs);
    timeline.timeOffset = MediaTime::fromNanoseconds(m_offsetNs);
    return timeline;
}

void RecordingSession::observeAudioEnd(MediaTime end)
{
    raiseLastObserved(end.nanoseconds());
}

RecordingResult RecordingSession::finish(std::int64_t stopAdjustedNs)
{
    // Frames still queued behind the stop were taken before it; keep them.
    for (;;) {
        Job job;
        {
            std::lock_guard lock(m_mutex);
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.kind != Job::Kind::Stop)
            process(job);
    }
    // A still window sends no frames: repeat the last one at the stop so the video lasts
    // as long as the recording did.
    if (m_sessionStarted && !m_last.isNull() && stopAdjustedNs - m_lastVideoNs >= 1'000'000)
        encodeLast(stopAdjustedNs, m_lastCursor);

    RecordingResult result;
    result.path = m_settings.path;
    MediaWriter::AudioTrim audioTrim;
    if (m_writer) {
        try {
            m_writer->video.flush();
        } catch (const MediaError &error) {
            if (!m_failure)
                m_failure = error.text();
        }
        // The encoder's threads inherited this thread's name; they end with the encoder.
        m_encoderCpuNs = cpuNsOfThreadsNamed(kThreadName);
        if (m_settings.finishAudioTrack)
            m_settings.finishAudioTrack(MediaTime::fromNanoseconds(stopAdjustedNs));
        audioTrim = m_writer->file.audioTrim();
        try {
            m_writer->file.finish();
        } catch (const MediaError &error) {
            if (!m_failure)
                m_failure = error.text();
        }
        m_writer.reset();
    }
    if (!m_last.isNull())
        recycle(std::move(m_last));
    result.failure = m_failure;
    const std::int64_t durationNs = m_sessionStarted ? m_lastObservedNs - m_sessionSourceNs : 0;
    result.durationMs = std::max<std::int64_t>(0, durationNs / 1'000'000);

    if (!m_failure) {
        // The fragmented file is playable as it is; a regular MP4 plays everywhere.
        const QString regular = m_settings.path + QStringLiteral(".tmp");
        {
            std::lock_guard lock(m_mutex);
            result.chapters = finishedChapters(m_chapterMarks, result.durationMs);
        }
        try {
            remuxToRegularMp4(m_settings.path, regular, audioTrim, result.chapters);
            if (std::rename(QFile::encodeName(regular).constData(), QFile::encodeName(m_settings.path).constData())
                != 0)
                throw MediaError(QStringLiteral("cannot replace the fragmented file"));
        } catch (const MediaError &error) {
            QFile::remove(regular);
            qCWarning(lcRecorder).noquote() << "kept the fragmented MP4:" << error.text();
        }
    }
    return result;
}

} // namespace orvanta::host
