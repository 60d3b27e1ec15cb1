// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/mediawriter.h"

#include "media/durablefile.h"
#include "media/ffmpeg.h"
#include "window/logcategories.h"

#include <QDebug>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace orvanta::host {

namespace {

constexpr auto check = &ffmpeg::check<MediaError>;

} // namespace

MediaWriter::MediaWriter(QString path)
    : m_path(std::move(path))
{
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
    // The muxer cuts a fragment at the first packet past this length; frames come at
    // least every half second, so a crash loses about a second at most. Cutting by hand
    // instead would lose the real gap before the next frame.
    ffmpeg::startFragmentedMp4<MediaError>(
        m_context, m_path, "500000", "cannot open the output file", "cannot write the MP4 header");
    m_started = true;
    m_wholeSize = avio_tell(m_context->pb);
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
        // The encoder's priming starts before zero, which a fragmented file cannot hold: the
        // muxer would move every track later, the video with it. The audio alone is moved
        // here, and back by the final rewrite, whose edit list cuts the priming.
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += m_audioTrim.priming;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += m_audioTrim.priming;
    }
    av_packet_rescale_ts(packet, encoder->time_base, m_context->streams[stream]->time_base);
    const int written = av_interleaved_write_frame(m_context, packet);
    if (written < 0) {
        // A full disk: writing on would only tear the file further.
        m_writeFailure = writeFailureReason(written);
        qCWarning(lcRecorder).noquote() << "writing failed:" << ffmpegErrorText(written);
        if (m_failureHandler)
            m_failureHandler(*m_writeFailure);
        throw MediaError(*m_writeFailure);
    }
    // Fragments are flushed whole as they are cut, so this is a fragment boundary.
    m_wholeSize = avio_tell(m_context->pb);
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
    // The trailer writes the last fragment, so a full disk can stop it too.
    if (!m_writeFailure) {
        const int trailer = av_write_trailer(m_context);
        if (trailer < 0)
            m_writeFailure = writeFailureReason(trailer);
    }
    const int closed = avio_closep(&m_context->pb);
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
