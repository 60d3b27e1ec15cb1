// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/framepacer.h"

#include <algorithm>

namespace orvanta::host {

FramePacer::FramePacer(std::int64_t minIntervalNs)
    : m_minIntervalNs(minIntervalNs)
{
}

std::int64_t FramePacer::interval() const
{
    // Never slower than 10 frames a second: beyond that the encoder's pace would show as
    // stutter, and dropping at a full queue is no worse.
    return std::clamp<std::int64_t>(m_encodeNs, m_minIntervalNs, 3 * m_minIntervalNs);
}

// At the rate cap, frames are due on a grid of the rate, not a full interval after the
// last one: a source at the cap's own rate (a 30 fps camera) delivers a hair early or
// late, and a distance rule would drop every other frame of it. A quarter interval of
// slack each way, and a frame taken late still fills its slot: a source a hair faster than
// the cap loses one frame when its drift has crossed the whole slot (about one in a hundred
// at 30.3 a second), not one each time it leaves the slack. No two frames are closer than
// the interval less the slack. While the encoder is behind or sets a slower pace there is
// no slack: the distance rule leaves it the headroom it needs.
std::int64_t FramePacer::slack(bool keepingUp) const
{
    const std::int64_t now = interval();
    return now > m_minIntervalNs || !keepingUp ? 0 : now / 4;
}

bool FramePacer::due(std::int64_t now, bool keepingUp) const
{
    const std::int64_t s = slack(keepingUp);
    return now >= m_nextDueNs - s && now - m_lastTakenNs >= interval() - s;
}

void FramePacer::noteTaken(std::int64_t now, bool keepingUp)
{
    const std::int64_t s = slack(keepingUp);
    // Less than a slot late, the grid holds; later, it starts again a full interval on.
    m_nextDueNs = (s > 0 && now < m_nextDueNs + interval() ? m_nextDueNs : now) + interval();
    m_lastTakenNs = now;
}

void FramePacer::noteEncoded(std::int64_t spentNs)
{
    // A running average, so a slow key frame does not set the pace alone.
    m_encodeNs = m_encodeNs == 0 ? spentNs : (m_encodeNs * 7 + spentNs) / 8;
}

bool FramePacer::noteOffer(std::int64_t now, bool lost)
{
    if (m_firstOfferNs == 0)
        m_firstOfferNs = now;
    if (now - m_firstOfferNs < 2'000'000'000)
        return false;
    m_recent.emplace_back(now, lost);
    m_recentLost += lost ? 1 : 0;
    while (!m_recent.empty() && now - m_recent.front().first > 5'000'000'000) {
        m_recentLost -= m_recent.front().second ? 1 : 0;
        m_recent.pop_front();
    }
    // A handful of frames says little; 20 in 5 s is a page that moves.
    const bool fullWindow = now - m_firstOfferNs >= 7'000'000'000;
    if (m_reported || !fullWindow || m_recent.size() < 20 || m_recentLost * 10 <= std::int64_t(m_recent.size()))
        return false;
    m_reported = true;
    return true;
}

} // namespace orvanta::host
