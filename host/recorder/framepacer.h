// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

namespace orvanta::host {

/// When a recording takes its content frames, and whether it loses too many. Frames are
/// taken at most at the rate cap and no faster than the encoder's recent wall time per
/// frame (never slower than a third of the cap), so a machine that cannot keep up loses
/// frames evenly rather than in bursts at a full queue. Times are steady-clock
/// nanoseconds. Not thread-safe: the session calls it under its lock.
class FramePacer {
public:
    explicit FramePacer(std::int64_t minIntervalNs);

    /// The shortest time between two content frames now.
    std::int64_t interval() const;
    /// Whether a frame offered at now keeps to the pace. keepingUp: the encoder's queue
    /// is under half full.
    bool due(std::int64_t now, bool keepingUp) const;
    /// A frame was taken at now.
    void noteTaken(std::int64_t now, bool keepingUp);
    /// The encoder took spentNs of wall time for one frame.
    void noteEncoded(std::int64_t spentNs);

    /// Counts a content frame offered at now (lost: it will not reach the file). True once
    /// per recording, when more than a tenth of the content frames of the last 5 s were
    /// lost (at least 20 of them; judged from 7 s after the first offer, the first 2 s
    /// left out: the encoder warming up says nothing about the machine).
    bool noteOffer(std::int64_t now, bool lost);
    /// Of the last 5 s judged: lost and offered frames.
    std::pair<std::int64_t, std::int64_t> recentLoss() const { return { m_recentLost, std::int64_t(m_recent.size()) }; }

private:
    std::int64_t slack(bool keepingUp) const;

    std::int64_t m_minIntervalNs;
    std::int64_t m_encodeNs = 0;  // the encoder's recent wall time per frame (running average)
    std::int64_t m_nextDueNs = 0; // when the next frame is due on the rate's grid
    std::int64_t m_lastTakenNs = 0;
    std::deque<std::pair<std::int64_t, bool>> m_recent; // (time, lost), the last 5 s
    std::int64_t m_recentLost = 0;
    std::int64_t m_firstOfferNs = 0;
    bool m_reported = false;
};

} // namespace orvanta::host
