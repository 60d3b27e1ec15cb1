// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audioresampler.h"

#include "speech/audioinput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace orvanta::host {

namespace {

// Wraps one libswresample context that turns packed input audio into mono 16-bit samples. The
// constructor checks the format and sets up the context, process feeds it buffers in stream order,
// and flush drains the tail; both go through convert. The context keeps filter history between
// calls, so one object serves one stream.
AVSampleFormat toAv(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16:
        return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32:
        return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float:
        return AV_SAMPLE_FMT_FLT;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}

} // namespace

AudioResampler::AudioResampler(const QAudioFormat &input, int outputRate)
{
    const AVSampleFormat inFormat = toAv(input.sampleFormat());
    if (inFormat == AV_SAMPLE_FMT_NONE || input.channelCount() < 1 || input.sampleRate() < 1)
        throw AudioInputError("Unsupported audio input format");
    AVChannelLayout inLayout {}, outLayout {};
    av_channel_layout_default(&inLayout, input.channelCount());
    av_channel_layout_default(&outLayout, 1);
    const int rc = swr_alloc_set_opts2(
        &m_swr, &outLayout, AV_SAMPLE_FMT_S16, outputRate, &inLayout, inFormat, input.sampleRate(), 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // A throwing constructor gets no destructor call, so the context is freed here.
    if (rc < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        throw AudioInputError("Could not set up audio resampling");
    }
    m_bytesPerFrame = input.bytesPerFrame();
}

AudioResampler::~AudioResampler()
{
    swr_free(&m_swr);
}

std::vector<std::int16_t> AudioResampler::process(const char *data, qsizetype bytes)
{
    // For 16-bit stereo a frame is 4 bytes: 10 bytes give 2 frames, and the last 2 bytes are not
    // kept for the next call.
    const int frames = int(bytes / m_bytesPerFrame);
    if (frames <= 0)
        return {};
    const auto *in = reinterpret_cast<const std::uint8_t *>(data);
    return convert(&in, frames);
}

std::vector<std::int16_t> AudioResampler::flush()
{
    // Null input tells libswresample that the stream has ended.
    return convert(nullptr, 0);
}

std::vector<std::int16_t> AudioResampler::convert(const std::uint8_t **in, int frames)
{
    // An upper bound that includes samples still buffered; the vector is cut to what was made, or
    // to nothing on an error.
    std::vector<std::int16_t> out(std::size_t(swr_get_out_samples(m_swr, frames)) + 16);
    auto *outPtr = reinterpret_cast<std::uint8_t *>(out.data());
    const int made = swr_convert(m_swr, &outPtr, int(out.size()), in, frames);
    out.resize(made > 0 ? std::size_t(made) : 0);
    return out;
}

} // namespace orvanta::host
