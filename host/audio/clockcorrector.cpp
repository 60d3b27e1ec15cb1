// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/clockcorrector.h"

#include "audio/aacencoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdlib>

namespace orvanta::host {

namespace {

/// A correction is spread over at least half a second and changes the rate by at most 1 %,
/// far below what an ear or a recogniser notices.
constexpr std::int64_t kMinDistance = kMicrophoneRate / 2;
constexpr std::int64_t kMaxRateChange = 100;

} // namespace

ClockCorrector::ClockCorrector()
{
    reset();
}

ClockCorrector::~ClockCorrector()
{
    swr_free(&m_swr);
}

void ClockCorrector::reset()
{
    swr_free(&m_swr);
    AVChannelLayout mono {};
    av_channel_layout_default(&mono, 1);
    int rc = swr_alloc_set_opts2(
        &m_swr, &mono, AV_SAMPLE_FMT_S16, kMicrophoneRate, &mono, AV_SAMPLE_FMT_S16, kMicrophoneRate, 0, nullptr);
    av_channel_layout_uninit(&mono);
    // Resampling from the start, so the filter's delay does not change when a correction begins.
    if (rc >= 0)
        rc = av_opt_set_int(m_swr, "flags", SWR_FLAG_RESAMPLE, 0);
    if (rc < 0 || swr_init(m_swr) < 0)
        throw AudioError(QStringLiteral("cannot set up the microphone's clock correction"));
    m_next.reset();
    m_dropping = false;
    m_lastError = 0;
    m_inTotal = 0;
    m_outTotal = 0;
}

std::optional<SampleBuffer> ClockCorrector::process(const SampleBuffer &in)
{
    if (!in.isValid())
        return std::nullopt;
    const std::int64_t at = in.pts.convertedTo(kMicrophoneRate).value();
    const std::int16_t *samples = in.samples->data();
    std::int64_t frames = in.frameCount();
    if (!m_next)
        m_next = at;

    // Where the output would put this buffer's first sample, against where it was taken;
    // what the filter still holds comes out before it.
    const std::int64_t error = *m_next + swr_get_delay(m_swr, kMicrophoneRate) - at;
    m_lastError = error;
    if (error < -kJumpTicks) {
        // Samples were lost: keep the time, leave the gap.
        *m_next -= error;
        ++m_jumps;
    } else if (error > kJumpTicks || (m_dropping && error > kDeadbandTicks)) {
        // Samples came too early for what was written: drop what overlaps.
        if (!m_dropping)
            ++m_jumps;
        m_dropping = true;
        const std::int64_t drop = std::min(error, frames);
        samples += drop;
        frames -= drop;
        if (frames == 0)
            return std::nullopt;
    } else if (std::abs(error) > kDeadbandTicks) {
        const std::int64_t distance = std::max(kMinDistance, std::abs(error) * kMaxRateChange);
        swr_set_compensation(m_swr, int(-error), int(distance));
    } else {
        swr_set_compensation(m_swr, 0, 0);
    }
    if (error <= kDeadbandTicks)
        m_dropping = false;

    auto out = std::make_shared<std::vector<std::int16_t>>(std::size_t(swr_get_out_samples(m_swr, int(frames)) + 64));
    auto *outPtr = reinterpret_cast<std::uint8_t *>(out->data());
    const auto *inPtr = reinterpret_cast<const std::uint8_t *>(samples);
    const int made = swr_convert(m_swr, &outPtr, int(out->size()), &inPtr, int(frames));
    if (made <= 0)
        return std::nullopt;
    out->resize(std::size_t(made));
    m_inTotal += frames;
    m_outTotal += made;
    m_resampledTicks = m_outTotal + swr_get_delay(m_swr, kMicrophoneRate) - m_inTotal;
    SampleBuffer result { MediaTime(*m_next, kMicrophoneRate), std::move(out) };
    *m_next += made;
    return result;
}

} // namespace orvanta::host
