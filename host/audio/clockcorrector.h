// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/samplebuffer.h"

#include <cstdint>
#include <optional>

struct SwrContext;

namespace orvanta::host {

/// Keeps the microphone's samples on the host clock. A sound card's sample clock runs a
/// little fast or slow against the steady clock (the virtual microphone by hundreds of
/// ppm); written back to back, its samples would slide away from the video by seconds an
/// hour. Each buffer comes with the estimated host time of its first sample; the
/// corrector resamples by at most 1 % so that what it puts out stays on those times, and
/// its buffers follow each other without gap or overlap. A jump of more than 100 ms is no
/// drift: lost samples leave a gap (the encoder fills it with silence), samples that came
/// too early are dropped. Not thread-safe: the audio thread owns it.
class ClockCorrector {
public:
    static constexpr std::int64_t kDeadbandTicks = kMicrophoneRate / 1000; ///< closer than 1 ms: left alone
    static constexpr std::int64_t kJumpTicks = kMicrophoneRate / 10; ///< further than 100 ms: a jump

    ClockCorrector();
    ~ClockCorrector();
    ClockCorrector(const ClockCorrector &) = delete;
    ClockCorrector &operator=(const ClockCorrector &) = delete;

    /// Forgets the stream: the next buffer starts a new one at its own time.
    void reset();
    /// The corrected samples of this buffer, starting where the previous output ended;
    /// nullopt when none came out (dropped, or held in the filter).
    std::optional<SampleBuffer> process(const SampleBuffer &in);

    /// How far the output was off the host clock before this buffer, in 48 kHz ticks
    /// (positive: ahead, as when the microphone runs fast).
    std::int64_t lastError() const { return m_lastError; }
    /// Samples added (positive) or removed by resampling so far, and jumps taken.
    std::int64_t resampledTicks() const { return m_resampledTicks; }
    int jumps() const { return m_jumps; }

private:
    SwrContext *m_swr = nullptr;
    std::optional<std::int64_t> m_next; // tick of the next output sample
    bool m_dropping = false; // after a jump ahead, until the output is back on time
    std::int64_t m_lastError = 0;
    std::int64_t m_inTotal = 0;
    std::int64_t m_outTotal = 0;
    std::int64_t m_resampledTicks = 0;
    int m_jumps = 0;
};

} // namespace orvanta::host
