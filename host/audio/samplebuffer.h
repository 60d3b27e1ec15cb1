// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/mediatime.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::host {

/// Microphone format: 48 kHz mono 16-bit little-endian integer PCM.
inline constexpr int kMicrophoneRate = 48000;

/// A run of microphone samples with the host-clock time of its first sample, in the
/// sample rate's timescale. Copies share the samples.
struct SampleBuffer {
    MediaTime pts;
    std::shared_ptr<const std::vector<std::int16_t>> samples;

    bool isValid() const { return pts.isValid() && samples && !samples->empty(); }
    std::int64_t frameCount() const { return samples ? std::int64_t(samples->size()) : 0; }
    MediaTime duration() const { return {frameCount(), kMicrophoneRate}; }

    /// The first `frames` samples only (a copy of them).
    SampleBuffer truncated(std::int64_t frames) const
    {
        const auto n = std::size_t(std::clamp<std::int64_t>(frames, 0, frameCount()));
        return {pts, std::make_shared<std::vector<std::int16_t>>(samples->begin(), samples->begin() + long(n))};
    }

    /// All but the first `frames` samples (a copy), starting at `at`.
    SampleBuffer withoutFirst(std::int64_t frames, MediaTime at) const
    {
        const auto n = std::size_t(std::clamp<std::int64_t>(frames, 0, frameCount()));
        return {at, std::make_shared<std::vector<std::int16_t>>(samples->begin() + long(n), samples->end())};
    }

    /// The same samples starting at begin; none for a buffer without samples or time.
    std::optional<SampleBuffer> retimed(MediaTime begin) const
    {
        if (!isValid() || !begin.isValid())
            return std::nullopt;
        return SampleBuffer{begin, samples};
    }
};

} // namespace orvanta::host
