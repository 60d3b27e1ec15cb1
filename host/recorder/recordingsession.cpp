// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recordingsession.h"

#include "common/logcategories.h"

#include "media/mp4finish.h"
#include "media/mediawriter.h"
#include "recorder/diskforecast.h"
#include "recorder/mp4audiooutput.h"
#include "recorder/recordingfiles.h"
#include "recorder/videoencoder.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvanta::host {

namespace {

std::int64_t threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The threads of this process with the given name (Linux /proc).
QList<pid_t> threadsNamed(const QByteArray &name)
{
    QList<pid_t> threads;
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            threads.push_back(pid_t(tid.toInt()));
    }
    return threads;
}

// libx265 binds its threads to every processor of the NUMA node, out of the processors
// the process was given (taskset, a user's limit): they are given back to those.
void keepThreadsOn(const QByteArray &name, const cpu_set_t &allowed)
{
    for (const pid_t tid : threadsNamed(name))
        sched_setaffinity(tid, sizeof(allowed), &allowed);
}

// CPU time of every thread of this process with the given name (Linux /proc).
std::int64_t cpuNsOfThreadsNamed(const QByteArray &name)
{
    std::int64_t total = 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (const pid_t tid : threadsNamed(name)) {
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
constexpr char kConvertThreadName[] = "orvanta-convert";
constexpr int kEncoderNice = 5;

} // namespace

struct RecordingSession::Writer {
    MediaWriter file;
    VideoEncoder video;
    Mp4AudioOutput audio { file };
    Writer(const Settings &settings, std::atomic<std::int64_t> &writtenUs)
        : file(settings.path)
        , video(VideoEncoderSettings { settings.size, settings.averageBitRate, 60, 30 }, file)
    {
        if (settings.writeFailed)
            file.setFailureHandler(settings.writeFailed);
        file.setWrittenHandler([&writtenUs](std::int64_t us) { writtenUs = us; });
        if (settings.addAudioTrack)
            settings.addAudioTrack(audio);
        file.start();
    }
};

RecordingSession::RecordingSession(Settings settings, CursorCompositor &compositor)
    : m_settings(std::move(settings))
    , m_compositor(compositor)
    , m_pacer(m_settings.minInterval.count())
{
}

RecordingSession::~RecordingSession()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_closed = true;
            Job stop = Job::make(Job::Kind::Stop, {}, false, {}, m_paused ? m_pauseStartNs - m_offsetNs : nowNs() - m_offsetNs, {});
            m_jobs.push_back(std::move(stop));
            m_wake.notify_one();
        }
    }
    join();
    for (AVFrame *frame : m_freeFrames)
        av_frame_free(&frame);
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
    // Started by m_thread, so known once it is joined.
    if (m_convertThread.joinable())
        m_convertThread.join();
}

QString RecordingSession::path() const
{
    std::lock_guard lock(m_mutex);
    return m_settings.path;
}

bool RecordingSession::keepingUpLocked() const
{
    return 2 * int(m_encodeItems.size()) < m_settings.encodeQueueFrames;
}

bool RecordingSession::dueLocked(std::int64_t now) const
{
    return m_pacer.due(now, keepingUpLocked());
}

void RecordingSession::noteTakenLocked(std::int64_t now)
{
    m_pacer.noteTaken(now, keepingUpLocked());
}

void RecordingSession::noteOfferLocked(bool lost)
{
    if (!m_pacer.noteOffer(nowNs(), lost))
        return;
    const auto [lostFrames, offered] = m_pacer.recentLoss();
    qCWarning(lcRecorder).noquote() << "dropping frames:" << lostFrames << "of" << offered
                                    << "content frames of the last 5 s did not reach the file";
    if (m_settings.droppingFrames)
        m_settings.droppingFrames();
}

bool RecordingSession::composingLocked(std::int64_t now) const
{
    return !m_placements.empty() && m_cameraAtNs != 0 && now - m_cameraAtNs < m_settings.cameraFresh.count();
}

bool RecordingSession::wantsFrame()
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_paused || m_frozen)
        return false;
    // Every window image is wanted: the camera's next frame takes it into the video.
    const std::int64_t now = nowNs();
    if (m_haveContent && !composingLocked(now) && !dueLocked(now)) {
        notePacedLocked(now);
        m_missed = true;
        return false;
    }
    return true;
}

void RecordingSession::notePacedLocked(std::int64_t now)
{
    // Within the rate cap this is a faster source, not a loss; beyond it, the encoder's
    // pace leaves the frame out.
    if (now - m_lastTakenNs >= m_settings.minInterval.count()) {
        ++m_stats.contentPaced;
        noteOfferLocked(true);
    }
}

void RecordingSession::takeRepeatLocked(std::int64_t now, const QImage &camera, bool content)
{
    m_cursorDirty = false;
    m_windowPending = false;
    m_lastTakenNs = now;
    noteTakenLocked(now);
    ++m_stats.framesTaken;
    if (content) {
        ++m_stats.contentFrames;
        noteOfferLocked(false);
    }
    Job job = Job::make(Job::Kind::Repeat, {}, false, {}, now - m_offsetNs, m_cursor);
    job.camera = camera;
    job.content = content;
    pushLocked(std::move(job));
}

bool RecordingSession::reserve()
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    if (m_inFlight >= m_settings.queueFrames) {
        ++m_stats.framesDropped;
        ++m_stats.contentDropped;
        noteOfferLocked(true);
        m_missed = true; // ask again once the queue has room
        return false;
    }
    ++m_inFlight;
    noteQueueBytesLocked();
    return true;
}

void RecordingSession::noteQueueBytesLocked()
{
    const std::int64_t yuvBytes = std::int64_t(m_settings.size.width()) * m_settings.size.height() * 3 / 2;
    const std::int64_t bytes
        = (m_inFlight + std::int64_t(m_pool.size())) * m_imageBytes + m_framesAllocated * yuvBytes;
    m_stats.peakQueueBytes = std::max(m_stats.peakQueueBytes, bytes);
}

QImage RecordingSession::takeBuffer(QSize size, QImage::Format format)
{
    if (!reserve())
        return {};
    {
        std::lock_guard lock(m_mutex);
        m_imageBytes = std::int64_t(size.width()) * size.height() * 4;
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
    // A frame rendered before a pause but handed over after its resume shows the moment
    // the pause began: it goes at the resume, not before the frames already written.
    const std::int64_t now = std::max(m_resumedAtNs,
        takenAt ? std::chrono::duration_cast<std::chrono::nanoseconds>(takenAt->time_since_epoch()).count() : nowNs());
    if (m_haveContent && composingLocked(nowNs())) {
        // The camera sets the pace; its next frame, at most a frame away, shows this image.
        m_imageBytes = std::max<std::int64_t>(m_imageBytes, frame.sizeInBytes());
        m_windowPending = true;
        ++m_stats.windowMerged;
        Job job = Job::make(Job::Kind::Content, std::move(frame), bottomUp, m_area, now - m_offsetNs, m_cursor);
        job.camera = m_cameraFrame;
        job.placements = m_placements;
        job.output = false;
        pushLocked(std::move(job));
        return;
    }
    m_lastTakenNs = std::max(m_lastTakenNs, now);
    noteTakenLocked(now);
    if (!m_haveContent) {
        // The file starts at this frame (the first the worker will write). The microphone
        // learns it now, not once the slow first frame is encoded, or it would drop what it
        // took meanwhile.
        m_sharedSessionStarted = true;
        m_sharedSessionSourceNs = now - m_offsetNs;
    }
    m_haveContent = true;
    m_cursorDirty = false;
    m_windowPending = false;
    m_imageBytes = std::max<std::int64_t>(m_imageBytes, frame.sizeInBytes());
    ++m_stats.framesTaken;
    ++m_stats.contentFrames;
    noteOfferLocked(false);
    Job job = Job::make(Job::Kind::Content, std::move(frame), bottomUp, m_area, now - m_offsetNs, m_cursor);
    job.camera = m_cameraFrame;
    job.placements = m_placements;
    pushLocked(std::move(job));
}

void RecordingSession::submitCameraFrame(const QImage &frame)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t now = nowNs();
    m_cameraFrame = frame;
    m_cameraAtNs = now;
    // Frozen (a menu is open), the video keeps its window image and the camera goes on over it.
    if (m_closed || m_paused || !m_haveContent || m_placements.empty())
        return;
    if (!dueLocked(now)) {
        notePacedLocked(now);
        return;
    }
    if (int(m_jobs.size()) >= m_settings.queueFrames) {
        ++m_stats.framesDropped;
        ++m_stats.contentDropped;
        noteOfferLocked(true);
        return;
    }
    ++m_stats.cameraFrames;
    takeRepeatLocked(now, frame, true);
}

void RecordingSession::setCameraPlacements(std::vector<CameraPlacement> placements)
{
    std::lock_guard lock(m_mutex);
    if (!m_frozen)
        m_placements = std::move(placements);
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
    // A render now would find the queue full again and only take CPU from the encoder.
    if (m_missed && dueLocked(now) && m_inFlight < m_settings.queueFrames) {
        m_missed = false;
        return TickAction::RenderAgain;
    }
    // Otherwise the pointer and the keep-alive go on, whatever the window does; while the
    // camera sets the pace its frames carry them.
    if (!dueLocked(now) || composingLocked(now))
        return TickAction::None;
    // A window image that waited for a camera frame that did not come.
    const bool content = m_windowPending;
    if (!content && !m_cursorDirty && since < m_settings.keepAlive.count())
        return TickAction::None;
    // While the encoder is behind, the pointer moves at a lower rate so the window's own
    // frames keep their place in the queue.
    if (!keepingUpLocked() && since < m_settings.pointerIntervalBehind.count())
        return TickAction::None;
    if (int(m_jobs.size()) >= m_settings.queueFrames) {
        ++m_stats.framesDropped;
        return TickAction::None;
    }
    takeRepeatLocked(now, m_cameraFrame, content);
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
    m_resumedAtNs = nowNs();
    m_offsetNs += m_resumedAtNs - m_pauseStartNs;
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

void RecordingSession::setContentArea(QRect area)
{
    std::lock_guard lock(m_mutex);
    m_area = area;
}

void RecordingSession::setContentFrozen(bool frozen)
{
    std::lock_guard lock(m_mutex);
    if (m_frozen && !frozen)
        m_missed = true; // what the menu covered may have changed meanwhile
    m_frozen = frozen;
}

bool RecordingSession::hasContent() const
{
    std::lock_guard lock(m_mutex);
    return m_haveContent;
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

void RecordingSession::setCaptionCues(std::vector<TextCue> cues)
{
    std::lock_guard lock(m_mutex);
    m_captionCues = std::move(cues);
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
    pushLocked(Job::make(Job::Kind::Stop, {}, false, {}, stop, {}));
}

RecordingStats RecordingSession::stats() const
{
    std::lock_guard lock(m_mutex);
    RecordingStats stats = m_stats;
    stats.framesEncoded = m_framesEncoded.load();
    stats.contentEncoded = m_contentEncoded.load();
    stats.workerCpuNs = m_workerCpuNs.load();
    stats.composeCpuNs = m_composeCpuNs.load();
    stats.encoderCpuNs = m_encoderCpuNs.load();
    return stats;
}

void RecordingSession::run(std::function<void(std::optional<QString>)> opened)
{
    cpu_set_t allowed;
    bool haveAffinity = false;
    // The encoder's own threads inherit the name, so its CPU time can be told apart, and
    // the lower priority: on a busy machine the microphone, the captions and the window go
    // first, and the pace leaves frames out evenly instead.
    pthread_setname_np(pthread_self(), kThreadName);
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kEncoderNice);
    try {
        if (m_settings.startRoomBytes > 0) {
            const std::int64_t free = freeBytesFor(m_settings.path);
            if (free >= 0 && free < m_settings.startRoomBytes) {
                m_refusedForSpace = true;
                qCWarning(lcRecorder).noquote() << "not enough disk space to start recording:" << free / 1024
                                                << "KB free, at least" << m_settings.startRoomBytes / 1024 << "KB wanted";
                throw MediaError(QStringLiteral("Not enough disk space to start recording"));
            }
        }
        if (m_settings.reservePath) {
            const QString path = reserveOutputPath(m_settings.path, m_settings.companionSuffixes);
            std::lock_guard lock(m_mutex);
            m_settings.path = path;
            m_settings.reservePath = false;
        }
        haveAffinity = sched_getaffinity(0, sizeof(allowed), &allowed) == 0;
        m_writer = std::make_unique<Writer>(m_settings, m_writtenUs);
        m_converter = std::make_unique<FrameConverter>(m_settings.size);
    } catch (const MediaError &error) {
        m_writer.reset();
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        if (m_settings.finishAudioTrack)
            m_settings.finishAudioTrack(MediaTime::invalid());
        if (opened)
            opened(error.text());
        return;
    }
    if (m_settings.afterOpen)
        m_settings.afterOpen(m_settings.path);
    m_convertThread = std::thread([this] { convertLoop(); });
    if (opened)
        opened(std::nullopt);

    for (;;) {
        EncodeItem item;
        {
            std::unique_lock lock(m_mutex);
            m_encodeWake.wait(lock, [this] { return !m_encodeItems.empty(); });
            item = m_encodeItems.front();
            m_encodeItems.pop_front();
        }
        if (!item.frame) {
            RecordingResult result = finish(item.stopNs);
            // The queues' memory is given back here, not where the session dies (the GUI thread).
            std::vector<AVFrame *> frames;
            std::vector<QImage> images;
            {
                std::lock_guard lock(m_mutex);
                frames.swap(m_freeFrames);
                images.swap(m_pool);
            }
            for (AVFrame *frame : frames)
                av_frame_free(&frame);
            images.clear();
            std::function<void(RecordingResult)> done;
            {
                std::lock_guard lock(m_mutex);
                done = std::move(m_done);
            }
            if (done)
                done(std::move(result));
            return;
        }
        if (!m_failure) {
            try {
                const std::int64_t encodeStart = nowNs();
                m_writer->video.encode(item.frame, item.ptsUs);
                if (m_framesEncoded > 2) {
                    // The first frames (the encoder warming up) do not set the pace.
                    const std::int64_t spent = nowNs() - encodeStart;
                    std::lock_guard lock(m_mutex);
                    m_pacer.noteEncoded(spent);
                }
                // By the first frame every thread of the encoder has bound itself.
                if (m_framesEncoded == 0 && haveAffinity)
                    keepThreadsOn(kThreadName, allowed);
                ++m_framesEncoded;
                if (item.content)
                    ++m_contentEncoded;
            } catch (const MediaError &error) {
                m_failure = error.text();
                qCWarning(lcRecorder).noquote() << "writing failed:" << error.text();
            }
        }
        std::lock_guard lock(m_mutex);
        if (m_failure)
            m_failed = true;
        m_freeFrames.push_back(item.frame);
        m_frameFreed.notify_one();
    }
}

void RecordingSession::convertLoop()
{
    pthread_setname_np(pthread_self(), kConvertThreadName);
    const std::int64_t cpuStart = threadCpuNs();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.kind == Job::Kind::Stop) {
            // Frames still queued behind the stop were taken before it; keep them.
            for (;;) {
                Job late;
                {
                    std::lock_guard lock(m_mutex);
                    if (m_jobs.empty())
                        break;
                    late = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                if (late.kind != Job::Kind::Stop)
                    process(late);
            }
            // The last frame lasts until the stop (the finish gives it that length): a
            // repeat of it close to the stop would make tools that guess a low rate from a
            // still recording put two frames in one slot.
            if (m_sessionStarted)
                raiseLastObserved(job.adjustedNs);
            if (!m_last.isNull())
                recycle(std::move(m_last));
            m_workerCpuNs = threadCpuNs() - cpuStart;
            pushEncode({ nullptr, 0, false, job.adjustedNs });
            return;
        }
        process(job);
        m_workerCpuNs = threadCpuNs() - cpuStart;
    }
}

void RecordingSession::process(Job &job)
{
    if (!job.camera.isNull())
        m_lastCamera = job.camera;
    if (job.kind == Job::Kind::Content) {
        if (!m_last.isNull())
            recycle(std::move(m_last));
        m_last = std::move(job.image);
        m_lastBottomUp = job.bottomUp;
        m_lastArea = job.area;
        m_lastPlacements = std::move(job.placements);
    } else if (m_last.isNull()) {
        return;
    }
    if (job.output)
        convertLast(job.adjustedNs, job.cursor, job.kind == Job::Kind::Content || job.content, m_lastCamera);
}

AVFrame *RecordingSession::takeFrame()
{
    std::unique_lock lock(m_mutex);
    // Waits while the encoder is behind: the window images queue up meanwhile.
    m_frameFreed.wait(lock, [this] {
        return m_failed || !m_freeFrames.empty() || m_framesAllocated < m_settings.encodeQueueFrames;
    });
    if (m_failed)
        return nullptr;
    if (!m_freeFrames.empty()) {
        AVFrame *frame = m_freeFrames.back();
        m_freeFrames.pop_back();
        return frame;
    }
    ++m_framesAllocated;
    noteQueueBytesLocked();
    lock.unlock();
    return m_converter->allocateFrame();
}

void RecordingSession::pushEncode(EncodeItem item)
{
    std::lock_guard lock(m_mutex);
    m_encodeItems.push_back(item);
    m_encodeWake.notify_one();
}

void RecordingSession::convertLast(std::int64_t adjustedNs, const CursorState &cursor, bool content, const QImage &camera)
{
    if (m_convertFailure)
        return;
    if (!m_sessionStarted) {
        m_sessionStarted = true;
        m_sessionSourceNs = adjustedNs;
    }
    // Frames sit on the rate's grid, each in a slot of its own (one late for its slot, such
    // as a frame rendered across a pause, takes the next). Tools that re-time frames to the
    // rate they guess from the file (ffmpeg's own command line does) take two frames in one
    // of their slots for broken timestamps; with every gap a whole number of slots, any
    // rate that fits the gaps keeps the frames apart. A frame moves at most half a slot.
    const std::int64_t slotNs = std::max<std::int64_t>(1000, m_settings.minInterval.count());
    std::int64_t slot = (adjustedNs - m_sessionSourceNs + slotNs / 2) / slotNs;
    if (slot <= m_lastSlot)
        slot = m_lastSlot + 1;
    m_lastSlot = slot;
    const std::int64_t ptsUs = slot * slotNs / 1000;
    m_lastCursor = cursor;
    AVFrame *frame = nullptr;
    try {
        frame = takeFrame();
        if (!frame)
            return; // the encoder failed: nothing more is written
        // The camera, then the cursor over it, are drawn into the kept window image and
        // taken out again after conversion.
        const std::int64_t composeStart = threadCpuNs();
        const CameraComposer::Saved underCamera = m_cameraComposer.draw(m_last, m_lastBottomUp, camera, m_lastPlacements);
        m_composeCpuNs += threadCpuNs() - composeStart;
        const CursorCompositor::SavedArea saved = m_compositor.draw(m_last, m_lastBottomUp, cursor);
        try {
            m_converter->convert(m_last, m_lastBottomUp, frame, m_lastArea);
        } catch (...) {
            saved.restore(m_last);
            underCamera.restore(m_last);
            throw;
        }
        saved.restore(m_last);
        underCamera.restore(m_last);
    } catch (const MediaError &error) {
        m_convertFailure = error.text();
        qCWarning(lcRecorder).noquote() << "converting failed:" << error.text();
        if (frame) {
            std::lock_guard lock(m_mutex);
            m_freeFrames.push_back(frame);
        }
        return;
    }
    if (m_lastPtsUs >= 0) {
        std::lock_guard lock(m_mutex);
        m_stats.longestGapUs = std::max(m_stats.longestGapUs, ptsUs - m_lastPtsUs);
    }
    m_lastPtsUs = ptsUs;
    // A frame moved later to keep its distance ends the video no earlier than it starts.
    raiseLastObserved(std::max(adjustedNs, m_sessionSourceNs + ptsUs * 1000));
    pushEncode({ frame, ptsUs, content, 0 });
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
    // The conversion thread has ended; its figures and failure are settled.
    if (!m_failure && m_convertFailure)
        m_failure = m_convertFailure;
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
        m_encoderCpuNs = cpuNsOfThreadsNamed(kThreadName) + m_workerCpuNs.load();
        if (m_settings.finishAudioTrack)
            m_settings.finishAudioTrack(MediaTime::fromNanoseconds(stopAdjustedNs));
        audioTrim = m_writer->file.audioTrim();
        try {
            m_writer->file.finish();
        } catch (const MediaError &error) {
            if (!m_failure)
                m_failure = error.text();
        }
        // The file's own write failure says why better than what followed from it.
        if (const std::optional<QString> writeFailure = m_writer->file.writeFailure())
            m_failure = writeFailure;
        m_writer.reset();
    }
    result.failure = m_failure;
    const std::int64_t durationNs = m_sessionStarted ? m_lastObservedNs - m_sessionSourceNs : 0;
    result.durationMs = std::max<std::int64_t>(0, durationNs / 1'000'000);

    if (!m_failure) {
        // The fragmented file is playable as it is; a regular MP4 plays everywhere. It is
        // finished where it lies, so stopping takes the same time whatever the length.
        Mp4FinishOptions finish { audioTrim.priming, audioTrim.end, durationNs / 1000, {}, {} };
        {
            std::lock_guard lock(m_mutex);
            result.chapters = finishedChapters(m_chapterMarks, result.durationMs);
            finish.captions = m_captionCues;
        }
        for (const Chapter &chapter : result.chapters)
            finish.chapters.push_back({ chapter.startMs, chapter.title });
        if (const std::optional<QString> failure
            = finishFragmentedMp4InPlace(m_settings.path, finish, *m_settings.fileOperations))
            qCWarning(lcRecorder).noquote() << "kept the fragmented MP4:" << *failure;
    }
    return result;
}

} // namespace orvanta::host
