// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/aacencoder.h"

#include "media/ffmpeg.h"

#include "audio/samplebuffer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <algorithm>

namespace orvanta::host {

namespace {

// Turns placed 16-bit samples into AAC packets on one unbroken timeline. feed() fills gaps and
// converts to float, push() collects samples into full encoder frames and stamps them, and
// encodeFrame() hands each to FFmpeg and passes finished packets to the caller's sink. flush()
// sends the short last frame and drains the encoder, after which feed() does nothing. m_next marks
// where the input ends, m_framePts where the next frame starts.
constexpr auto check = &ffmpeg::check<AudioError>;

} // namespace

AacEncoder::AacEncoder(bool globalHeader)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        throw AudioError(QStringLiteral("the AAC encoder is not available"));
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet)
        throw AudioError(QStringLiteral("out of memory"));
    m_context->sample_rate = kMicrophoneRate;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->bit_rate = kBitRate;
    m_context->time_base = AVRational { 1, kMicrophoneRate };
    av_channel_layout_default(&m_context->ch_layout, 1);
    if (globalHeader)
        m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // A constructor that throws gets no destructor call, so everything is freed here.
    try {
        check(avcodec_open2(m_context, codec, nullptr), "cannot open the AAC encoder");
        m_frame->format = AV_SAMPLE_FMT_FLTP;
        m_frame->sample_rate = kMicrophoneRate;
        // The frame size is known only once the encoder is open, and the buffer below is sized
        // from these fields.
        m_frame->nb_samples = m_context->frame_size;
        check(av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout), "cannot set the channel layout");
        check(av_frame_get_buffer(m_frame, 0), "cannot allocate an audio frame");
    } catch (...) {
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
        throw;
    }
    m_pending.reserve(std::size_t(m_context->frame_size));
}

AacEncoder::~AacEncoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

void AacEncoder::feed(std::int64_t at, std::span<const std::int16_t> samples, const PacketSink &sink)
{
    if (m_flushed || samples.empty())
        return;
    if (!m_origin) {
        m_origin = at;
        m_next = at;
        m_framePts = at;
    }
    if (at > m_next) {
        // A gap plays as silence; without the samples every later one would come early.
        static const std::vector<float> silence(4096, 0.0f);
        // With m_next at 4000 and samples placed at 10000, 6000 zeros go in as 4096 and 1904;
        // push() moves m_next along.
        std::int64_t gap = at - m_next;
        while (gap > 0) {
            const std::size_t n = std::size_t(std::min<std::int64_t>(gap, std::int64_t(silence.size())));
            push(silence.data(), n, sink);
            gap -= std::int64_t(n);
        }
    }
    float converted[1024];
    std::size_t done = 0;
    while (done < samples.size()) {
        const std::size_t n = std::min(samples.size() - done, std::size(converted));
        // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
        for (std::size_t i = 0; i < n; ++i)
            converted[i] = float(samples[done + i]) / 32768.0f;
        push(converted, n, sink);
        done += n;
    }
}

void AacEncoder::push(const float *data, std::size_t count, const PacketSink &sink)
{
    const std::size_t frameSize = std::size_t(m_context->frame_size);
    while (count > 0) {
        // m_pending is shorter than a frame here, so n is at least 1. With 1000 pending, 100 new
        // samples and a frame of 1024, 24 complete the frame and 76 start the next.
        const std::size_t n = std::min(count, frameSize - m_pending.size());
        m_pending.insert(m_pending.end(), data, data + n);
        data += n;
        count -= n;
        m_next += std::int64_t(n);
        if (m_pending.size() == frameSize) {
            // The encoder may still hold a reference to the previous contents; if so, this gives
            // the frame a buffer of its own.
            check(av_frame_make_writable(m_frame), "cannot write an audio frame");
            std::copy(m_pending.begin(), m_pending.end(), reinterpret_cast<float *>(m_frame->data[0]));
            m_frame->nb_samples = int(frameSize);
            m_frame->pts = m_framePts;
            m_framePts += std::int64_t(frameSize);
            m_pending.clear();
            encodeFrame(m_frame, sink);
        }
    }
}

void AacEncoder::encodeFrame(AVFrame *frame, const PacketSink &sink)
{
    check(avcodec_send_frame(m_context, frame), "cannot encode audio");
    for (;;) {
        const int received = avcodec_receive_packet(m_context, m_packet);
        // EAGAIN means more input is needed, EOF that draining is done; neither is a failure. One
        // frame can yield no packet or several.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        check(received, "cannot encode audio");
        // The packet is only lent: it is emptied right after, so a sink that keeps it must take
        // its own reference.
        sink(m_packet);
        av_packet_unref(m_packet);
    }
}

void AacEncoder::flush(const PacketSink &sink)
{
    if (m_flushed)
        return;
    m_flushed = true;
    if (!m_origin)
        return;
    if (!m_pending.empty()) {
        // The last frame is padded; the file's duration still ends at the last sample.
        const std::size_t real = m_pending.size();
        m_pending.resize(std::size_t(m_context->frame_size), 0.0f);
        check(av_frame_make_writable(m_frame), "cannot write an audio frame");
        std::copy(m_pending.begin(), m_pending.end(), reinterpret_cast<float *>(m_frame->data[0]));
        // Only the real samples are declared: with 300 left of 1024, the buffer holds 724 zeros
        // but the frame says 300. m_next is left alone, so end() excludes the padding.
        m_frame->nb_samples = int(real);
        m_frame->pts = m_framePts;
        m_pending.clear();
        encodeFrame(m_frame, sink);
    }
    // A null frame starts draining, which brings out the packets the encoder held back.
    encodeFrame(nullptr, sink);
}

} // namespace orvanta::host
