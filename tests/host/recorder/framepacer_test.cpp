// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/framepacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using orvanta::host::FramePacer;

namespace {

// Times in this test are nanoseconds, so the cap is the shortest gap between frames: a thirtieth
// of a second.
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kCap = 33'333'333; // 30 a second

// Offers a frame every periodNs for durationNs; the times of the frames taken.
std::vector<std::int64_t> offer(FramePacer &pacer, std::int64_t periodNs, std::int64_t durationNs)
{
    std::vector<std::int64_t> taken;
    for (std::int64_t t = kMs; t < durationNs; t += periodNs)
        if (pacer.due(t, true)) {
            // Only a frame that was due is noted as taken, so the pacer counts from the last frame
            // kept, not the last one offered.
            pacer.noteTaken(t, true);
            taken.push_back(t);
        }
    return taken;
}

} // namespace

TEST(FramePacer, ASourceAtTheCapsOwnRateKeepsEveryFrameAndAFasterOneIsHeldToTheCap)
{
    struct Case {
        std::int64_t periodNs;
        double expectedPerSecond;
    };
    // A camera a hair early (33.0 ms) or late (33.6 ms), and a window drawing 60 a second.
    for (const Case c : { Case { 33 * kMs, 30.0 }, Case { 33'600'000, 29.8 }, Case { 16'666'667, 30.0 } }) {
        SCOPED_TRACE(c.periodNs);
        FramePacer pacer(kCap);
        const auto taken = offer(pacer, c.periodNs, 10'000 * kMs);
        // Ten seconds of offers, so 0.3 a second is a slack of three frames. At 33.6 ms 298 frames
        // are offered, so nearly all must be kept; at 60 a second half must go.
        EXPECT_NEAR(taken.size() / 10.0, c.expectedPerSecond, 0.3);
    }
}

TEST(FramePacer, ASlowEncoderSetsAnEvenSlowerPace)
{
    FramePacer pacer(kCap);
    for (int i = 0; i < 20; ++i)
        pacer.noteEncoded(55 * kMs);
    EXPECT_NEAR(double(pacer.interval()), 55.0 * kMs, 1.0 * kMs);
    // Offers lie on a 33 ms grid, so the gaps are multiples of it: the smallest that clears 55 ms
    // is 66 ms, every second offer.
    const auto taken = offer(pacer, 33 * kMs, 10'000 * kMs);
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < taken.size(); ++i)
        gaps.push_back(taken[i] - taken[i - 1]);
    const double mean = double(taken.back() - taken.front()) / double(gaps.size());
    EXPECT_LE(double(*std::max_element(gaps.begin(), gaps.end())), 3 * mean) << "left out evenly";
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 55 * kMs);

    // Never slower than a third of the cap.
    for (int i = 0; i < 40; ++i)
        pacer.noteEncoded(500 * kMs);
    // 500 ms an encode is five times the 100 ms that three caps make, so the limit decides and not
    // the encoder.
    EXPECT_EQ(pacer.interval(), 3 * kCap);
}

TEST(FramePacer, ReportsOnceWhenMoreThanATenthOfTheLastFiveSecondsWereLost)
{
    struct Case {
        const char *what;
        int lostEvery;        // every n-th offer is lost (0: none)
        std::int64_t periodNs;
        bool reported;
    };
    // At 33 ms a 5 s window holds about 151 offers: one in twenty is 5 % lost and one in five is
    // 20 %, on either side of the tenth. At 500 ms it holds about 10.
    for (const Case c : {
             Case { "none lost", 0, 33 * kMs, false },
             Case { "one in twenty", 20, 33 * kMs, false },
             Case { "one in five", 5, 33 * kMs, true },
             Case { "one in five of a still page", 5, 500 * kMs, false }, // under 20 offers in 5 s
         }) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(kCap);
        int reports = 0;
        std::int64_t firstReportNs = 0;
        int n = 0;
        for (std::int64_t t = kMs; t < 20'000 * kMs; t += c.periodNs, ++n) {
            // lostEvery is tested first, which keeps 0 out of the modulo. noteOffer stands left of
            // the second &&, so it sees every offer, and firstReportNs is set by the first report
            // alone.
            if (pacer.noteOffer(t, c.lostEvery && n % c.lostEvery == 0) && ++reports == 1)
                firstReportNs = t;
        }
        // The losses go on for 20 s, several windows long, so a count of exactly 1 also shows that
        // the report is not repeated.
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_GE(firstReportNs, 7'000 * kMs) << "not before a full window after the first 2 s";
        }
    }
}
