// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvanta::host {

/// A caption on the recording's timeline (paused time cut out).
struct TextCue {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    QString text;
};

/// The cues a video of durationMs shows: those starting at or after its end are dropped,
/// later ends cut to it. The transcript beside the video and the video's own text track
/// follow this one rule, so they agree.
inline std::vector<TextCue> cuesWithin(std::vector<TextCue> cues, std::int64_t durationMs)
{
    std::erase_if(cues, [durationMs](const TextCue &cue) { return cue.startMs >= durationMs; });
    for (TextCue &cue : cues)
        cue.endMs = std::min(cue.endMs, durationMs);
    return cues;
}

} // namespace orvanta::host
