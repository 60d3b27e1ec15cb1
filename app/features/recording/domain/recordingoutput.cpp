// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/recordingoutput.h"

namespace orvanta::app {

namespace {

// Converts finished recordings between JSON and RecordingOutput, and prints them and the outcomes
// of a stop as text. The text functions nest: an outcome prints its output, which in turn prints
// its duration through durationText().
QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

} // namespace

RecordingOutput RecordingOutput::fromJson(JsonIn map)
{
    json::expectObject(map, "RecordingOutput");
    RecordingOutput output;
    output.mp4 = json::requiredText(map, "mp4");
    // A missing, null or non-integer duration fails the whole read, so no output is built with a
    // made-up length.
    output.duration
        = std::chrono::milliseconds(json::required(map, "durationMs", JsonKind::integer).int64());
    output.m4a = json::optionalText(map, "m4a");
    output.sidecarFailureReason = json::optionalText(map, "sidecarFailureReason");
    output.vtt = json::optionalText(map, "vtt");
    output.chapters = json::optionalText(map, "chapters");
    // Without the key the count keeps its default of 0, which toJson() leaves out again.
    if (const std::optional<JsonIn> count = json::optional(map, "chapterCount"))
        output.chapterCount = json::toInt(*count, "chapterCount");
    return output;
}

Json RecordingOutput::toJson() const
{
    Json map = Json::object();
    map["mp4"] = json::text(mp4);
    // Unlike the optional keys below, "m4a" is written even when there is no sidecar, as an
    // explicit null.
    map["m4a"] = m4a ? json::text(*m4a) : Json(nullptr);
    map["durationMs"] = std::int64_t(duration.count());
    if (sidecarFailureReason)
        map["sidecarFailureReason"] = json::text(*sidecarFailureReason);
    if (vtt)
        map["vtt"] = json::text(*vtt);
    if (chapters)
        map["chapters"] = json::text(*chapters);
    if (chapterCount > 0)
        map["chapterCount"] = chapterCount;
    return map;
}

// The sign is taken off first so that the divisions and remainders work on a positive number:
// -1500 ms prints as "-0:00:01.500000". Hours are neither padded nor wrapped, and the milliseconds
// are multiplied by 1000 to fill six digits.
QString durationText(std::chrono::milliseconds duration)
{
    const qint64 ms = duration.count();
    const qint64 abs = ms < 0 ? -ms : ms;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(ms < 0 ? QStringLiteral("-") : QString())
        .arg(abs / 3'600'000)
        .arg((abs / 60'000) % 60, 2, 10, QLatin1Char('0'))
        .arg((abs / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg((abs % 1000) * 1000, 6, 10, QLatin1Char('0'));
}

QString RecordingOutput::toString() const
{
    // The texts go in through one arg() call, which replaces all markers in a single pass; with
    // chained calls a "%2" inside a file path would be taken for a marker.
    return QStringLiteral("RecordingOutput(mp4: %1, m4a: %2, duration: %3, sidecarFailureReason: %4%5%6)")
        .arg(mp4, orNull(m4a), durationText(duration), orNull(sidecarFailureReason),
            vtt ? QStringLiteral(", vtt: ") + *vtt : QString(),
            chapterCount > 0 ? QStringLiteral(", chapters: %1").arg(chapterCount) : QString());
}

QString StopOutcomeSuccess::toString() const
{
    return note.isEmpty() ? QStringLiteral("StopOutcomeSuccess(%1)").arg(output.toString())
                          : QStringLiteral("StopOutcomeSuccess(%1, note: %2)").arg(output.toString(), note);
}

QString StopOutcomeFailed::toString() const
{
    return savedPath ? QStringLiteral("StopOutcomeFailed(%1, saved: %2)").arg(message, *savedPath)
                     : QStringLiteral("StopOutcomeFailed(%1)").arg(message);
}

QString toString(const RecordingStopOutcome &outcome)
{
    // The generic lambda needs a toString() on every alternative, so a new outcome type without
    // one does not compile.
    return std::visit([](const auto &o) { return o.toString(); }, outcome);
}

} // namespace orvanta::app
