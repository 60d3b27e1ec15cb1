// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/mediawriter.h"

#include "media/ffmpeg.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

#include <memory>

namespace orvanta::host {

namespace {

void check(int code, const char *what)
{
    if (code < 0)
        throw MediaError(QStringLiteral("%1: %2").arg(QLatin1String(what), ffmpegErrorText(code)));
}

using ffmpeg::InputCloser;
using ffmpeg::OutputCloser;
using ffmpeg::PacketFree;

} // namespace

MediaWriter::MediaWriter(QString path) : m_path(std::move(path))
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
    return stream->index;
}

bool MediaWriter::needsGlobalHeader() const
{
    return m_context->oformat->flags & AVFMT_GLOBALHEADER;
}

void MediaWriter::start()
{
    std::lock_guard lock(m_mutex);
    check(avio_open(&m_context->pb, m_path.toUtf8().constData(), AVIO_FLAG_WRITE), "cannot open the output file");
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    // The muxer cuts a fragment at the first packet past this length; frames come at
    // least every half second, so a crash loses about a second at most. Cutting by hand
    // instead would lose the real gap before the next frame.
    av_dict_set(&options, "frag_duration", "500000", 0);
    av_dict_set(&options, "flush_packets", "1", 0);
    const int result = avformat_write_header(m_context, &options);
    av_dict_free(&options);
    check(result, "cannot write the MP4 header");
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
    av_packet_rescale_ts(packet, encoder->time_base, m_context->streams[stream]->time_base);
    check(av_interleaved_write_frame(m_context, packet), "cannot write a packet");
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

void remuxToRegularMp4(const QString &source, const QString &target)
{
    AVFormatContext *rawIn = nullptr;
    check(avformat_open_input(&rawIn, source.toUtf8().constData(), nullptr, nullptr), "cannot reopen the recording");
    std::unique_ptr<AVFormatContext, InputCloser> in(rawIn);
    check(avformat_find_stream_info(in.get(), nullptr), "cannot read the recording");

    AVFormatContext *rawOut = nullptr;
    check(avformat_alloc_output_context2(&rawOut, nullptr, "mp4", target.toUtf8().constData()),
          "cannot create the MP4 muxer");
    std::unique_ptr<AVFormatContext, OutputCloser> out(rawOut);
    auto fail = [&](int code, const char *what) {
        if (code < 0) {
            out.reset();
            QFile::remove(target);
            check(code, what);
        }
    };
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream *s = avformat_new_stream(out.get(), nullptr);
        if (!s)
            fail(AVERROR(ENOMEM), "cannot add a stream");
        fail(avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar), "cannot copy stream parameters");
        s->time_base = in->streams[i]->time_base;
    }
    fail(avio_open(&out->pb, target.toUtf8().constData(), AVIO_FLAG_WRITE), "cannot open the final file");
    fail(avformat_write_header(out.get(), nullptr), "cannot write the MP4 header");
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    for (;;) {
        const int read = av_read_frame(in.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        fail(read, "cannot read the recording");
        AVStream *from = in->streams[packet->stream_index];
        AVStream *to = out->streams[packet->stream_index];
        av_packet_rescale_ts(packet.get(), from->time_base, to->time_base);
        packet->pos = -1;
        fail(av_interleaved_write_frame(out.get(), packet.get()), "cannot write a packet");
    }
    fail(av_write_trailer(out.get()), "cannot finish the MP4 file");
    fail(avio_closep(&out->pb), "cannot close the MP4 file");
}

} // namespace orvanta::host
