// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/videoencoder.h"

#include "media/ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace orvanta::host {

namespace {

constexpr auto check = &ffmpeg::check<MediaError>;

AVPixelFormat sourceFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return AV_PIX_FMT_RGBA;
    default:
        return AV_PIX_FMT_NONE;
    }
}

} // namespace

const char *const VideoEncoder::kX265Params
    = "frame-threads=1:rc-lookahead=0:bframes=0:b-adapt=0:scenecut=0:cutree=0:log-level=error";

VideoEncoder::VideoEncoder(const VideoEncoderSettings &settings, MediaWriter &writer)
    : m_settings(settings)
    , m_writer(writer)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx265");
    if (!codec)
        throw MediaError(QStringLiteral("the HEVC encoder libx265 is not available"));
    m_codec = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    if (!m_codec || !m_packet)
        throw MediaError(QStringLiteral("out of memory"));

    m_codec->width = settings.size.width();
    m_codec->height = settings.size.height();
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // Microsecond time base: frames carry their real capture times, not a fixed rate.
    m_codec->time_base = { 1, 1'000'000 };
    m_codec->framerate = { settings.frameRate, 1 };
    m_codec->bit_rate = settings.averageBitRate;
    m_codec->gop_size = settings.maxKeyFrameInterval;
    m_codec->max_b_frames = 0;
    m_codec->color_primaries = AVCOL_PRI_BT709;
    m_codec->color_trc = AVCOL_TRC_BT709;
    m_codec->colorspace = AVCOL_SPC_BT709;
    m_codec->color_range = AVCOL_RANGE_MPEG;
    if (writer.needsGlobalHeader())
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(m_codec->priv_data, "preset", "ultrafast", 0);
    // Each frame leaves the encoder as soon as it is encoded: with a lookahead or a second
    // frame thread, a still page (a frame every half second) kept seconds of video in
    // memory that a crash lost. Rows are still encoded in parallel. No B-frames: frames
    // keep their order in the file.
    av_opt_set(m_codec->priv_data, "x265-params", kX265Params, 0);
    check(avcodec_open2(m_codec, codec, nullptr), "cannot open the HEVC encoder");
    m_stream = writer.addStream(m_codec);
}

VideoEncoder::~VideoEncoder()
{
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
}

FrameConverter::FrameConverter(QSize size)
    : m_size(size)
{
}

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
}

AVFrame *FrameConverter::allocateFrame() const
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        throw MediaError(QStringLiteral("out of memory"));
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = m_size.width();
    frame->height = m_size.height();
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        throw MediaError(QStringLiteral("cannot allocate a frame"));
    }
    return frame;
}

std::int64_t FrameConverter::frameBytes() const
{
    return std::int64_t(m_size.width()) * m_size.height() * 3 / 2;
}

void FrameConverter::convert(const QImage &image, bool bottomUp, AVFrame *frame, QRect area)
{
    const AVPixelFormat format = sourceFormat(image.format());
    if (format == AV_PIX_FMT_NONE)
        throw MediaError(QStringLiteral("unsupported frame format %1").arg(int(image.format())));
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    if (area.isEmpty())
        throw MediaError(QStringLiteral("the recorded area is outside the frame"));
    if (!m_sws || m_swsSource != area.size() || m_swsFormat != format) {
        sws_freeContext(m_sws);
        const bool sameSize = area.size() == m_size;
        m_sws = sws_getContext(area.width(), area.height(), format, m_size.width(), m_size.height(), AV_PIX_FMT_YUV420P,
            sameSize ? SWS_POINT : SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws)
            throw MediaError(QStringLiteral("cannot set up the colour conversion"));
        // Full-range RGB in, BT.709 limited range out.
        const int *bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(m_sws, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        m_swsSource = area.size();
        m_swsFormat = format;
    }
    // The encoder may still hold a reference to the frame's buffers.
    check(av_frame_make_writable(frame), "cannot write a frame");
    int stride = int(image.bytesPerLine());
    // The area's top row: stored last-first, it is counted from the end.
    const int topRow = bottomUp ? image.height() - 1 - area.y() : area.y();
    const uint8_t *src = image.constBits() + std::ptrdiff_t(stride) * topRow + std::ptrdiff_t(area.x()) * 4;
    if (bottomUp)
        stride = -stride;
    const uint8_t *planes[4] = { src, nullptr, nullptr, nullptr };
    const int strides[4] = { stride, 0, 0, 0 };
    sws_scale(m_sws, planes, strides, 0, area.height(), frame->data, frame->linesize);
}

void VideoEncoder::encode(AVFrame *frame, std::int64_t ptsUs)
{
    frame->pts = ptsUs;
    check(avcodec_send_frame(m_codec, frame), "cannot encode a frame");
    ++m_framesEncoded;
    drain();
}

void VideoEncoder::flush()
{
    check(avcodec_send_frame(m_codec, nullptr), "cannot flush the encoder");
    drain();
}

void VideoEncoder::drain()
{
    for (;;) {
        const int result = avcodec_receive_packet(m_codec, m_packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, "cannot encode a frame");
        // Times are irregular; a nominal frame length tells the muxer how long the last one shows.
        if (m_packet->duration <= 0)
            m_packet->duration = m_codec->time_base.den / (std::int64_t(m_settings.frameRate) * m_codec->time_base.num);
        m_writer.writePacket(m_stream, m_packet, m_codec);
        av_packet_unref(m_packet);
    }
}

} // namespace orvanta::host
