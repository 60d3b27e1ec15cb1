// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/mediatime.h"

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

    /// The same samples starting at begin; none for a buffer without samples or time.
    std::optional<SampleBuffer> retimed(MediaTime begin) const
    {
        if (!isValid() || !begin.isValid())
            return std::nullopt;
        return SampleBuffer{begin, samples};
    }
};

} // namespace orvanta::host
