// SPDX-License-Identifier: GPL-3.0-or-later
// How long a disk lasts a recording: the rate it is spent at and what that calls for.
#include "recorder/diskforecast.h"

#include <gtest/gtest.h>

#include <vector>

using orvanta::host::DiskForecast;
using Verdict = DiskForecast::Verdict;

namespace {

constexpr std::int64_t kMB = 1024 * 1024;
constexpr std::int64_t kEstimate = 1'000'000; // bytes a second

struct RateCase {
    const char *name;
    // (recorded seconds, bytes a second written during the step up to it)
    std::vector<std::pair<int, std::int64_t>> steps;
    std::int64_t expected;
};

} // namespace

TEST(DiskForecast, TheRateIsWhatTheLastMinuteWroteNeverBelowAQuarterOfTheEstimate)
{
    const std::vector<RateCase> cases {
        { "nothing measured yet", {}, kEstimate },
        { "less than 10 s measured", { { 5, 200'000 } }, kEstimate },
        { "half the estimate for 30 s", { { 30, 500'000 } }, 500'000 },
        { "twice the estimate", { { 20, 2'000'000 } }, 2'000'000 },
        { "a still page writes little", { { 40, 10'000 } }, kEstimate / 4 },
        { "only the last minute counts", { { 120, 2'000'000 }, { 180, 400'000 } }, 400'000 },
    };
    for (const RateCase &c : cases) {
        SCOPED_TRACE(c.name);
        DiskForecast forecast(kEstimate);
        std::int64_t bytes = 0;
        int at = 0;
        forecast.addSample(0, 0);
        for (const auto &[until, rate] : c.steps) {
            for (; at < until; ++at) {
                bytes += rate;
                forecast.addSample((at + 1) * 1000, bytes);
            }
        }
        EXPECT_EQ(forecast.bytesPerSecond(), c.expected);
    }
}

TEST(DiskForecast, PausedTimeDoesNotLowerTheRate)
{
    // Samples are taken on the recording's timeline: a pause is simply no samples.
    DiskForecast forecast(kEstimate);
    forecast.addSample(0, 0);
    forecast.addSample(20'000, 20'000'000);
    forecast.addSample(20'000, 20'000'000); // a second tick during the pause
    forecast.addSample(40'000, 40'000'000);
    EXPECT_EQ(forecast.bytesPerSecond(), 1'000'000);
}

TEST(DiskForecast, VerdictsFollowTheTimeLeftAndTheRoomTheFinishNeeds)
{
    struct Case {
        const char *name;
        std::int64_t freeBytes;
        std::int64_t recordedMs;
        Verdict expected;
    };
    // At the estimate of 1 MB/s (about 0.95 MiB/s).
    const std::vector<Case> cases {
        { "an hour left", 3600 * kEstimate, 0, Verdict::Enough },
        { "just over 2 minutes", 121 * kEstimate, 0, Verdict::Enough },
        { "just under 2 minutes", 119 * kEstimate, 0, Verdict::Low },
        { "a minute", 60 * kEstimate, 0, Verdict::Low },
        { "19 s", 19 * kEstimate, 0, Verdict::AlmostFull },
        { "nothing", 0, 0, Verdict::AlmostFull },
        { "unknown as none", -1, 0, Verdict::AlmostFull },
    };
    DiskForecast forecast(kEstimate);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forecast.verdict(c.freeBytes, c.recordedMs), c.expected);
    }

    // A slow rate gives many seconds, but the finish still needs its room.
    DiskForecast slow(10'000);
    EXPECT_EQ(slow.verdict(9 * kMB, 0), Verdict::Enough);
    EXPECT_EQ(slow.verdict(9 * kMB, 2 * 60'000), Verdict::AlmostFull) << "8 MB + 2 MB for two minutes";
    EXPECT_EQ(slow.verdict(7 * kMB, 0), Verdict::AlmostFull);
}

TEST(DiskForecast, MinutesAreRoundedAndNeverZero)
{
    const std::vector<std::pair<double, int>> cases { { 0, 1 }, { 30, 1 }, { 89, 1 }, { 90, 2 }, { 119, 2 }, { 599, 10 } };
    for (const auto &[seconds, minutes] : cases)
        EXPECT_EQ(DiskForecast::minutesText(seconds), minutes) << seconds << " s";
}
