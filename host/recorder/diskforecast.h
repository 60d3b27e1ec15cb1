// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <utility>

namespace orvanta::host {

/// Free bytes for a file at path on its file system (the nearest existing folder counts
/// when the file's folder does not exist yet); -1 when unknown.
std::int64_t freeBytesFor(const QString &path);

/// How long the free space of a recording's disk lasts. The rate starts as the quality's
/// estimate; once the recording has run a while it is what was actually written over the
/// last 60 s of recording (paused time left out), never below a quarter of the estimate,
/// since a still page writes little until the presenter scrolls.
class DiskForecast {
public:
    enum class Verdict {
        Enough,     ///< more than 2 minutes left
        Low,        ///< under 2 minutes left: warn once
        AlmostFull, ///< under 20 s, or too little left to finish the file: stop now
    };

    /// estimatedBytesPerSecond: the quality's average bit rate plus the audio, in bytes.
    explicit DiskForecast(std::int64_t estimatedBytesPerSecond);

    /// The bytes the recording's files hold at recordedMs of recording time.
    void addSample(std::int64_t recordedMs, std::int64_t bytesWritten);
    /// The rate the free space is spent at.
    std::int64_t bytesPerSecond() const;
    /// Seconds of recording the free space holds.
    double secondsLeft(std::int64_t freeBytes) const;
    /// The finish needs room for the index, which grows with the length: 8 MB plus 1 MB
    /// per recorded minute.
    static std::int64_t finishReserveBytes(std::int64_t recordedMs);
    Verdict verdict(std::int64_t freeBytes, std::int64_t recordedMs) const;
    /// Whole minutes as the notices say them: rounded, at least 1.
    static int minutesText(double seconds);

    /// A start with room for less than this is refused.
    static constexpr double kStartRoomSeconds = 20;
    /// A start with room for less than this gets a notice.
    static constexpr double kShortRoomSeconds = 10 * 60;
    static constexpr double kLowSeconds = 2 * 60;

private:
    std::int64_t m_estimate;
    std::deque<std::pair<std::int64_t, std::int64_t>> m_samples; // (recorded ms, bytes)
};

} // namespace orvanta::host
