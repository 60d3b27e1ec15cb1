// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/silencewatch.h"

#include <algorithm>
#include <cstdlib>

namespace orvanta::host {

// Cuts the samples into fixed blocks, whatever the size of each call, and turns runs of quiet
// blocks into change reports. feed gathers the peak and closeBlock judges it; a partial block
// waits for the next counted call.
SilenceWatch::Change SilenceWatch::feed(const std::int16_t *samples, std::size_t count, bool counting)
{
    if (!counting)
        return Change::None; // a pause neither proves nor breaks silence
    Change change = Change::None;
    for (std::size_t i = 0; i < count; ++i) {
        // Widened to int first, so that -32768 gives 32768, which 16 bits cannot hold.
        m_peak = std::max(m_peak, std::abs(int(samples[i])));
        if (++m_fill == kBlockFrames) {
            // When one call closes several blocks, the last change wins and so agrees with
            // silent().
            if (const Change c = closeBlock(); c != Change::None)
                change = c;
        }
    }
    return change;
}

SilenceWatch::Change SilenceWatch::closeBlock()
{
    const bool heard = m_peak > kPeakThreshold;
    m_fill = 0;
    m_peak = 0;
    if (heard) {
        m_quietBlocks = 0;
        if (m_silent) {
            m_silent = false;
            return Change::SoundReturned;
        }
        return Change::None;
    }
    // Blocks are no longer counted once silent, so each silence is reported once.
    if (!m_silent && ++m_quietBlocks >= kSilentAfterBlocks) {
        m_silent = true;
        return Change::BecameSilent;
    }
    return Change::None;
}

} // namespace orvanta::host
