// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonread.h"

#include <QString>

#include <chrono>
#include <optional>
#include <variant>

namespace orvanta::app {

/// A finished recording: the files written and how long it is.
class RecordingOutput {
public:
    QString mp4; ///< absolute path of the video
    std::optional<QString> m4a; ///< the audio sidecar, when one was made
    std::chrono::milliseconds duration { 0 };
    std::optional<QString> sidecarFailureReason; ///< why the sidecar failed
    std::optional<QString> vtt; ///< the caption transcript, when captions ran while recording
    std::optional<QString> chapters {}; ///< the chapters file (WebVTT), when the recording has chapters
    int chapterCount = 0;

    /// The recorder's stop reply: "mp4" and "durationMs" required (missing or null fails
    /// like a missing configuration key), "m4a", "sidecarFailureReason", "vtt", "chapters"
    /// and "chapterCount" optional (a host without chapters sends none of the last two).
    static RecordingOutput fromJson(JsonIn map);
    /// "mp4", "m4a" (null when none), "durationMs", and "sidecarFailureReason", "vtt",
    /// "chapters" and "chapterCount" when present (the count when above zero).
    Json toJson() const;
    /// "RecordingOutput(mp4: …, m4a: …, duration: …, sidecarFailureReason: …)", with
    /// ", vtt: …" before the closing parenthesis when there is a transcript and
    /// ", chapters: <count>" when there are chapters.
    QString toString() const;

    friend bool operator==(const RecordingOutput &, const RecordingOutput &) = default;
};

/// A stop that produced a recording.
struct StopOutcomeSuccess {
    RecordingOutput output;
    /// Why the recording ended when the presenter did not stop it (empty: they did).
    QString note = {};
    QString toString() const;
    friend bool operator==(const StopOutcomeSuccess &, const StopOutcomeSuccess &) = default;
};

/// A stop that failed, with the recorder's message.
struct StopOutcomeFailed {
    QString message;
    /// The file that holds what was recorded before the failure, when one was kept.
    std::optional<QString> savedPath = std::nullopt;
    QString toString() const;
    friend bool operator==(const StopOutcomeFailed &, const StopOutcomeFailed &) = default;
};

/// What a stop produced: exactly one of the two.
using RecordingStopOutcome = std::variant<StopOutcomeSuccess, StopOutcomeFailed>;

QString toString(const RecordingStopOutcome &outcome);

/// Text of a duration as the outcome texts print it: "0:01:02.345000".
QString durationText(std::chrono::milliseconds duration);

} // namespace orvanta::app
