// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/mediawriter.h"

#include "audio/aacencoder.h"
#include "audio/audiofilewriter.h"
#include "media/ffmpeg.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

#include <algorithm>
#include <memory>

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
}

void MediaWriter::writePacket(int stream, AVPacket *packet, const AVCodecContext *encoder)
{
    std::lock_guard lock(m_mutex);
    writeLocked(stream, packet, encoder);
}

void MediaWriter::writeLocked(int stream, AVPacket *packet, const AVCodecContext *encoder)
{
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
    check(av_interleaved_write_frame(m_context, packet), "cannot write a packet");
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
    const int trailer = av_write_trailer(m_context);
    const int closed = avio_closep(&m_context->pb);
    check(trailer, "cannot finish the MP4 file");
    check(closed, "cannot close the MP4 file");
}

void remuxToRegularMp4(
    const QString &source, const QString &target, MediaWriter::AudioTrim audioTrim, const std::vector<Chapter> &chapters)
{
    try {
        remuxToRegularFile(source, target, "mp4", audioTrim.priming, audioTrim.end,
            [&chapters](AVFormatContext *out) { addChapters(out, chapters); });
    } catch (const AudioError &error) {
        throw MediaError(error.text());
    }
}

} // namespace orvanta::host
