// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mediawriter.h"

#include "media/durablefile.h"
#include "media/ffmpeg.h"
#include "common/logcategories.h"

#include <QDebug>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

#include <algorithm>
#include <memory>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace orvanta::host {

namespace {

constexpr auto check = &ffmpeg::check<MediaError>;

} // namespace

MediaWriter::MediaWriter(QString path)
    : m_path(std::move(path))
    , m_heldVideo(av_packet_alloc())
{
    if (!m_heldVideo)
        throw MediaError(QStringLiteral("out of memory"));
    check(avformat_alloc_output_context2(&m_context, nullptr, "mp4", m_path.toUtf8().constData()),
        "cannot create the MP4 muxer");
}

MediaWriter::~MediaWriter()
{
    if (m_started && !m_finished) {
        try {
            finish();
        } catch (const MediaError &) {
            // The fragments already on disk stay playable.
        }
    }
    if (m_context) {
        if (m_context->pb)
            avio_closep(&m_context->pb);
        avformat_free_context(m_context);
    }
    av_packet_free(&m_heldVideo);
}

int MediaWriter::addStream(const AVCodecContext *encoder)
{
    AVStream *stream = avformat_new_stream(m_context, nullptr);
    if (!stream)
        throw MediaError(QStringLiteral("cannot add a stream"));
    check(avcodec_parameters_from_context(stream->codecpar, encoder), "cannot copy stream parameters");
    if (encoder->codec_id == AV_CODEC_ID_HEVC)
        stream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1'); // hev1 does not play everywhere
    stream->time_base = encoder->time_base;
    if (encoder->codec_type == AVMEDIA_TYPE_AUDIO) {
        m_audioStream = stream->index;
        m_audioTrim.priming = encoder->initial_padding;
    }
    return stream->index;
}

bool MediaWriter::needsGlobalHeader() const
{
    return m_context->oformat->flags & AVFMT_GLOBALHEADER;
}

void MediaWriter::start()
{
    std::lock_guard lock(m_mutex);
    // Fragments are cut here, every half second of wall time, so what was given reaches the
    // file then whatever the frame rate (the muxer's own cut waits for a packet past the
    // fragment's length, which a still page sends only every half second). The last frame's
    // length is a guess until the next fragment's start time corrects it.
    ffmpeg::startFragmentedMp4<MediaError>(
        m_context, m_path, nullptr, "cannot open the output file", "cannot write the MP4 header");
    m_started = true;
    m_wholeSize = avio_tell(m_context->pb);
    m_lastCut = std::chrono::steady_clock::now();
    m_syncThread = std::thread([this] { syncLoop(); });
}

void MediaWriter::syncLoop()
{
    pthread_setname_np(pthread_self(), "orvanta-sync");
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    std::unique_lock lock(m_mutex);
    while (!m_syncStop) {
        m_syncWake.wait_for(lock, std::chrono::seconds(1), [this] { return m_syncStop; });
        if (m_syncStop || fd < 0)
            continue;
        lock.unlock();
        ::fdatasync(fd);
        lock.lock();
    }
    if (fd >= 0)
        ::close(fd);
}

void MediaWriter::setWrittenHandler(std::function<void(std::int64_t)> handler)
{
    std::lock_guard lock(m_mutex);
    m_writtenHandler = std::move(handler);
}

void MediaWriter::failLocked(int code)
{
    // A full disk: writing on would only tear the file further.
    m_writeFailure = writeFailureReason(code);
    qCWarning(lcRecorder).noquote() << "writing failed:" << ffmpegErrorText(code);
    if (m_failureHandler)
        m_failureHandler(*m_writeFailure);
    throw MediaError(*m_writeFailure);
}

void MediaWriter::cutFragmentLocked()
{
    if (const int cut = av_write_frame(m_context, nullptr); cut < 0)
        failLocked(cut);
    m_lastCut = std::chrono::steady_clock::now();
    m_wholeSize = avio_tell(m_context->pb);
    if (m_writtenHandler)
        m_writtenHandler(m_pendingEndUs);
}

void MediaWriter::setFailureHandler(std::function<void(const QString &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_failureHandler = std::move(handler);
}

std::optional<QString> MediaWriter::writeFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_writeFailure;
}

void MediaWriter::writePacket(int stream, AVPacket *packet, const AVCodecContext *encoder)
{
    std::lock_guard lock(m_mutex);
    writeLocked(stream, packet, encoder);
}

void MediaWriter::writeLocked(int stream, AVPacket *packet, const AVCodecContext *encoder)
{
    if (m_writeFailure)
        throw MediaError(*m_writeFailure);
    if (!m_started || m_finished)
        throw MediaError(QStringLiteral("the MP4 file is not open"));
    packet->stream_index = stream;
    if (stream == m_audioStream) {
        if (packet->pts != AV_NOPTS_VALUE)
            m_audioTrim.end = std::max(m_audioTrim.end, packet->pts + packet->duration);
        notePendingEnd(packet, encoder->time_base);
        // The encoder's priming starts before zero, which a fragmented file cannot hold: the
        // muxer would move every track later, the video with it. The audio alone is moved
        // here, and back by the finished file's edit list, which cuts the priming. A first
        // packet that starts earlier still (its first samples were before the first frame)
        // moves it further.
        if (!m_audioStarted && packet->pts != AV_NOPTS_VALUE) {
            m_audioStarted = true;
            m_audioTrim.priming = std::max(m_audioTrim.priming, -std::min<std::int64_t>(packet->pts, packet->dts));
        }
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += m_audioTrim.priming;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += m_audioTrim.priming;
        giveLocked(packet, encoder->time_base);
    } else {
        // A frame's length is known once the next one comes; the muxer starts each fragment
        // where the previous one's last frame ends, so a guessed length would move every
        // later frame. The newest frame waits here for the next.
        if (m_heldVideo->data) {
            if (packet->dts != AV_NOPTS_VALUE && m_heldVideo->dts != AV_NOPTS_VALUE)
                m_heldVideo->duration = std::max<std::int64_t>(1, packet->dts - m_heldVideo->dts);
            writeHeldVideoLocked();
        }
        ffmpeg::check<MediaError>(av_packet_ref(m_heldVideo, packet), "cannot keep a video packet");
        m_heldTimeBase = encoder->time_base;
    }
    if (std::chrono::steady_clock::now() - m_lastCut >= std::chrono::milliseconds(500))
        cutFragmentLocked();
}

void MediaWriter::writeHeldVideoLocked()
{
    notePendingEnd(m_heldVideo, m_heldTimeBase);
    try {
        giveLocked(m_heldVideo, m_heldTimeBase);
    } catch (...) {
        av_packet_unref(m_heldVideo);
        throw;
    }
    av_packet_unref(m_heldVideo);
}

void MediaWriter::notePendingEnd(const AVPacket *packet, AVRational timeBase)
{
    if (packet->pts != AV_NOPTS_VALUE)
        m_pendingEndUs = std::max(m_pendingEndUs,
            av_rescale_q(packet->pts + std::max<std::int64_t>(packet->duration, 0), timeBase, AVRational { 1, 1'000'000 }));
}

void MediaWriter::giveLocked(AVPacket *packet, AVRational timeBase)
{
    av_packet_rescale_ts(packet, timeBase, m_context->streams[packet->stream_index]->time_base);
    // Not interleaved: a fragment holds each track's samples apart, so the order across
    // tracks does not matter, and nothing waits in memory for the other track.
    if (const int written = av_write_frame(m_context, packet); written < 0)
        failLocked(written);
}

MediaWriter::AudioTrim MediaWriter::audioTrim() const
{
    std::lock_guard lock(m_mutex);
    return m_audioTrim;
}

void MediaWriter::finish()
{
    std::lock_guard lock(m_mutex);
    if (!m_started || m_finished)
        return;
    m_finished = true;
    m_syncStop = true;
    m_syncWake.notify_all();
    // The trailer writes the last fragment, so a full disk can stop it too.
    if (!m_writeFailure && m_heldVideo->data) {
        try {
            writeHeldVideoLocked();
        } catch (const MediaError &) {
            // m_writeFailure says why
        }
    }
    if (!m_writeFailure) {
        const int trailer = av_write_trailer(m_context);
        if (trailer < 0)
            m_writeFailure = writeFailureReason(trailer);
    }
    const int closed = avio_closep(&m_context->pb);
    // The thread takes the mutex to see the stop.
    m_mutex.unlock();
    if (m_syncThread.joinable())
        m_syncThread.join();
    m_mutex.lock();
    if (!m_writeFailure && closed < 0)
        m_writeFailure = writeFailureReason(closed);
    if (m_writeFailure) {
        // A fragment torn by the failed write would end the file in garbage; cutting it
        // leaves every whole fragment playable. Shrinking needs no free space.
        if (::truncate(QFile::encodeName(m_path).constData(), m_wholeSize) != 0)
            qCWarning(lcRecorder).noquote() << "cannot cut the torn fragment off" << m_path;
        throw MediaError(*m_writeFailure);
    }
}

} // namespace orvanta::host
