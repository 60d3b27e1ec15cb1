// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone's clock correction with synthetic sources whose sample clock runs fast
// or slow against the host clock.
#include "audio/clockcorrector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace orvanta::host;

namespace {

constexpr std::int64_t kRate = kMicrophoneRate;

struct Source {
    double ppm = 0; ///< how much faster the sample clock runs than the host clock
    double jitterTicks = 0; ///< noise on the time estimate of each buffer
    std::int64_t frames = 960;
};

struct Outcome {
    std::int64_t inputFrames = 0;
    std::int64_t outputEnd = 0; ///< tick after the last output sample
    std::int64_t lastHostEnd = 0; ///< host tick at which the last input sample ended
    std::int64_t worstGap = 0; ///< largest |pts - previous end| between output buffers
    std::int64_t worstError = 0; ///< largest |error| after the first 5 s
};

/// seconds of a source's audio through the corrector; host ticks start at 1'000'000.
Outcome run(ClockCorrector &corrector, const Source &source, double seconds)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> jitter(-source.jitterTicks, source.jitterTicks);
    const double hostTicksPerSample = 1.0 / (1.0 + source.ppm * 1e-6);
    Outcome r;
    std::optional<std::int64_t> previousEnd;
    const auto total = std::int64_t(seconds * kRate);
    for (std::int64_t n = 0; n < total; n += source.frames) {
        const double host = 1'000'000 + double(n) * hostTicksPerSample;
        auto samples = std::make_shared<std::vector<std::int16_t>>(std::size_t(source.frames), std::int16_t(1000));
        const SampleBuffer in { MediaTime(std::llround(host + jitter(rng)), kMicrophoneRate), std::move(samples) };
        const auto out = corrector.process(in);
        if (n > 5 * kRate)
            r.worstError = std::max(r.worstError, std::abs(corrector.lastError()));
        r.inputFrames += source.frames;
        r.lastHostEnd = std::llround(host + double(source.frames) * hostTicksPerSample);
        if (!out)
            continue;
        const std::int64_t pts = out->pts.convertedTo(kMicrophoneRate).value();
        if (previousEnd)
            r.worstGap = std::max(r.worstGap, std::abs(pts - *previousEnd));
        previousEnd = pts + out->frameCount();
        r.outputEnd = *previousEnd;
    }
    return r;
}

} // namespace

class DriftingSource : public ::testing::TestWithParam<Source> { };

TEST_P(DriftingSource, OutputStaysOnTheHostClockWithoutGaps)
{
    ClockCorrector corrector;
    const Outcome r = run(corrector, GetParam(), 600);
    // Ten minutes: uncorrected, 700 ppm would be 420 ms.
    EXPECT_EQ(r.worstGap, 0);
    constexpr std::int64_t kWithin = 3 * ClockCorrector::kDeadbandTicks; // 3 ms
    EXPECT_LE(std::abs(r.outputEnd - r.lastHostEnd), kWithin)
        << "output ends " << double(r.outputEnd - r.lastHostEnd) / kRate * 1000 << " ms off the host clock";
    EXPECT_LE(r.worstError, kWithin + std::int64_t(GetParam().jitterTicks));
    EXPECT_EQ(corrector.jumps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, DriftingSource,
    ::testing::Values(Source { 0, 0 }, Source { 700, 0 }, Source { -700, 0 }, Source { 3000, 0 }, Source { 700, 24 },
        Source { -250, 24, 441 }));

TEST(ClockCorrector, ExactClockPassesSamplesThroughUnchangedInCount)
{
    ClockCorrector corrector;
    const Outcome r = run(corrector, { 0, 0 }, 10);
    EXPECT_EQ(corrector.resampledTicks(), 0);
    // Only the filter's few samples of delay are still inside.
    EXPECT_LE(std::abs(r.outputEnd - r.lastHostEnd), ClockCorrector::kDeadbandTicks);
}

TEST(ClockCorrector, LostSamplesLeaveAGapAtTheirTime)
{
    ClockCorrector corrector;
    auto chunk = [](std::int64_t at) {
        return SampleBuffer { MediaTime(at, kMicrophoneRate), std::make_shared<std::vector<std::int16_t>>(960, 1) };
    };
    std::int64_t at = 0;
    std::optional<SampleBuffer> out;
    for (int i = 0; i < 50; ++i, at += 960)
        out = corrector.process(chunk(at));
    const std::int64_t endBefore = out->pts.convertedTo(kMicrophoneRate).value() + out->frameCount();
    at += 24000; // half a second never arrived
    out = corrector.process(chunk(at));
    ASSERT_TRUE(out);
    EXPECT_EQ(corrector.jumps(), 1);
    EXPECT_NEAR(double(out->pts.convertedTo(kMicrophoneRate).value() - endBefore), 24000.0, 64.0);
}

TEST(ClockCorrector, SamplesTooEarlyForWhatWasWrittenAreDropped)
{
    ClockCorrector corrector;
    auto chunk = [](std::int64_t at) {
        return SampleBuffer { MediaTime(at, kMicrophoneRate), std::make_shared<std::vector<std::int16_t>>(960, 1) };
    };
    std::int64_t at = 0;
    std::optional<SampleBuffer> out;
    for (int i = 0; i < 50; ++i, at += 960)
        out = corrector.process(chunk(at));
    const std::int64_t endBefore = out->pts.convertedTo(kMicrophoneRate).value() + out->frameCount();
    // The clock estimate stepped 200 ms back: the first 200 ms of what follows overlap.
    at -= 9600;
    std::int64_t dropped = 0;
    for (int i = 0; i < 20; ++i, at += 960) {
        out = corrector.process(chunk(at));
        dropped += 960 - (out ? out->frameCount() : 0);
    }
    EXPECT_GE(corrector.jumps(), 1);
    EXPECT_NEAR(double(dropped), 9600.0, 64.0);
    EXPECT_GT(out->pts.convertedTo(kMicrophoneRate).value(), endBefore);
}
