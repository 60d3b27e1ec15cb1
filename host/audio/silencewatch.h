// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvanta::host {

/// Tells a silent microphone from a quiet room: silent means no 100 ms block of samples
/// peaking above -50 dBFS for 10 s of counted time (the recording unpaused), digital
/// silence included. Pure: fed 48 kHz mono samples by the audio thread.
class SilenceWatch {
public:
    static constexpr int kBlockFrames = 4800;                 ///< 100 ms at 48 kHz
    static constexpr std::int16_t kPeakThreshold = 104;      ///< -50 dBFS of full scale
    static constexpr std::int64_t kSilentAfterBlocks = 100;  ///< 10 s

    enum class Change { None, BecameSilent, SoundReturned };

    /// counting: the recording runs (not paused); samples that do not count change nothing.
    Change feed(const std::int16_t *samples, std::size_t count, bool counting);
    bool silent() const { return m_silent; }
    void reset() { *this = {}; }

private:
    Change closeBlock();

    int m_fill = 0;
    int m_peak = 0;
    std::int64_t m_quietBlocks = 0;
    bool m_silent = false;
};

} // namespace orvanta::host
