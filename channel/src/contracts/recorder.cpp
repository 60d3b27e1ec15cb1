// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/recorder.h"

#include <limits>

namespace orvanta::channel::contracts::recorder {

namespace {

// Translates a recorder's requests, replies and events to and from channel maps. Encoders and
// decoders share the same key constants, so a key has to change on both sides together. The stop
// result has one codec used twice: for the reply to stop and, with an event name and a reason
// added, for the stopped event. Decoders return a failure when a required field is missing, while
// optional fields fall back to a default or stay empty.
DecodeFailure malformed(const QString &what)
{
    return { malformedReply, what };
}

// Keeps the key in the map with a null value when there is no text; optionalText reads that back
// as none.
Value textOrNull(const std::optional<QString> &text)
{
    return text ? Value(*text) : Value();
}

/// An optional text: null and absent are none, another type is a failure.
bool optionalText(const Value &map, const QString &k, std::optional<QString> *out)
{
    const Value &v = map[k];
    if (v.isNull())
        return true;
    *out = v.toText();
    return out->has_value();
}

} // namespace

// The second list mixes the method names with the words that encodeEvent stores under the event
// key, so a new event needs an entry here as well as in the encoder and the decoder.
const ContractTable &table()
{
    static const ContractTable t { channelName(),
        { start, stop, pause, resume, status, chapter, failed, droppingFrames, microphoneSilent, microphoneSound,
            diskSpaceShort, diskLow, stopped },
        { outputPath, audioSidecar, maxLongEdge, averageBitRate, title, key, mp4, m4a, durationMs, sidecarFailureReason,
            vtt, chapters, chapterCount, isRecording, isPaused, frames, writtenMs, event, device, minutesLeft, reason,
            path },
        { eventChannelName() } };
    return t;
}

Value Start::encodeRequest(const Request &request)
{
    ValueMap map;
    map[outputPath] = request.outputPath;
    map[audioSidecar] = request.audioSidecar;
    map[maxLongEdge] = request.maxLongEdge;
    map[averageBitRate] = request.averageBitRate;
    return map;
}

// Only outputPath is required. The other fields take a default when absent or of another type:
// 1920 for maxLongEdge, no sidecar, and 12,000,000 for averageBitRate.
Decoded<StartRequest> Start::decodeRequest(const Value &arguments)
{
    const ValueMap *map = arguments.asMap();
    const std::optional<QString> output = map ? arguments[outputPath].toText() : std::nullopt;
    if (!map || map->empty() || !output)
        return DecodeFailure { invalidArgs, QStringLiteral("start requires outputPath") };
    const std::int64_t edge = arguments[maxLongEdge].toInt().value_or(1920);
    // Checked while still 64 bits wide, so the later cast to int cannot lose digits. 1 and
    // 1,000,000 pass; 0 and 1,000,001 are refused.
    if (edge <= 0 || edge > 1'000'000)
        return DecodeFailure { invalidArgs, QStringLiteral("maxLongEdge must be a positive number of pixels") };
    StartRequest request;
    request.outputPath = *output;
    request.audioSidecar = arguments[audioSidecar].toBool().value_or(false);
    request.maxLongEdge = int(edge);
    request.averageBitRate = arguments[averageBitRate].toInt().value_or(12'000'000);
    return request;
}

Value Chapter::encodeRequest(const Request &request)
{
    ValueMap map;
    map[key] = request.key;
    map[title] = request.title;
    return map;
}

Decoded<ChapterRequest> Chapter::decodeRequest(const Value &arguments)
{
    const std::optional<QString> t = arguments.asMap() ? arguments[title].toText() : std::nullopt;
    if (!t)
        return DecodeFailure { invalidArgs, QStringLiteral("chapter requires a title") };
    // A chapter without a key uses its title as the key: a request with only the title "Intro"
    // decodes to key "Intro" and title "Intro".
    return ChapterRequest { arguments[key].toText().value_or(*t), *t };
}

// Whether the m4a key exists carries meaning of its own. No key means no sidecar was requested, a
// null value means one was requested but there is no file, and a text is its path. Writing the key
// unconditionally would make decodeStopReply report a sidecar for every recording.
ValueMap encodeStopReply(const StopReply &reply)
{
    ValueMap map {
        { mp4, reply.mp4 },
        { durationMs, reply.durationMs },
    };
    if (reply.sidecarRequested)
        map[m4a] = textOrNull(reply.m4a);
    if (reply.sidecarFailureReason)
        map[sidecarFailureReason] = *reply.sidecarFailureReason;
    map[vtt] = textOrNull(reply.vtt);
    map[chapters] = textOrNull(reply.chapters);
    map[chapterCount] = reply.chapterCount;
    return map;
}

// Needs mp4 and durationMs; the remaining fields may be absent or null. Keys it does not know are
// ignored, which lets decodeEvent pass it a whole stopped event.
Decoded<StopReply> decodeStopReply(const Value &reply)
{
    const ValueMap *map = reply.asMap();
    if (!map)
        return malformed(QStringLiteral("The stop reply is not a map"));
    StopReply out;
    const std::optional<QString> file = reply[mp4].toText();
    const std::optional<std::int64_t> duration = reply[durationMs].toInt();
    if (!file || !duration)
        return malformed(QStringLiteral("The stop reply lacks mp4 or durationMs"));
    out.mp4 = *file;
    out.durationMs = *duration;
    // Looks for the key, not the value, because a null m4a still means that a sidecar was
    // requested.
    out.sidecarRequested = map->contains(m4a);
    // Pairs each key with the member it fills, so one loop applies the same rule to all four and
    // can name the offending key in its failure.
    const std::pair<QString, std::optional<QString> *> texts[] = { { m4a, &out.m4a },
        { sidecarFailureReason, &out.sidecarFailureReason }, { vtt, &out.vtt }, { chapters, &out.chapters } };
    for (const auto &[k, field] : texts)
        if (!optionalText(reply, k, field))
            return malformed(QStringLiteral("The stop reply's ") + k + QStringLiteral(" is not text"));
    // A null or absent count leaves the member at its initial value. One outside the range of int,
    // such as 3,000,000,000 with a 32-bit int, is refused before the cast could change it.
    if (const Value &count = reply[chapterCount]; !count.isNull()) {
        const std::optional<std::int64_t> n = count.toInt();
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            return malformed(QStringLiteral("The stop reply's chapterCount is not a number"));
        out.chapterCount = int(*n);
    }
    return out;
}

Value Stop::encodeReply(const Reply &reply)
{
    return reply ? Value(encodeStopReply(*reply)) : Value();
}

// Null is a valid answer here and decodes to an empty reply, matching encodeReply. It has to be
// caught first, because decodeStopReply requires a map with mp4 and durationMs.
Decoded<Stop::Reply> Stop::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return Reply {};
    Decoded<StopReply> decoded = decodeStopReply(reply);
    if (!decoded)
        return decoded.failure();
    return Reply { decoded.value() };
}

Value Status::encodeReply(const Reply &reply)
{
    return ValueMap {
        { isRecording, reply.isRecording },
        { isPaused, reply.isPaused },
        { frames, reply.frames },
        { writtenMs, reply.writtenMs },
    };
}

// Unlike the stop reply, no field is optional: one that is absent or of the wrong type fails the
// whole reply.
Decoded<StatusReply> Status::decodeReply(const Value &reply)
{
    const std::optional<bool> recording = reply[isRecording].toBool();
    const std::optional<bool> paused = reply[isPaused].toBool();
    const std::optional<std::int64_t> count = reply[frames].toInt();
    const std::optional<std::int64_t> written = reply[writtenMs].toInt();
    if (!recording || !paused || !count || !written)
        return malformed(QStringLiteral("The status reply lacks a field"));
    return StatusReply { *recording, *paused, *count, *written };
}

namespace {

// Has one overload per event type for std::visit. An alternative added to Event without a matching
// overload here does not compile, but decodeEvent gives no such warning and must be extended by
// hand.
struct EventEncoder {
    ValueMap operator()(const Failed &e) const { return { { event, failed }, { reason, e.reason }, { path, e.path } }; }
    ValueMap operator()(const DroppingFrames &) const { return { { event, droppingFrames } }; }
    ValueMap operator()(const MicrophoneSilent &e) const
    {
        return { { event, microphoneSilent }, { device, e.device } };
    }
    ValueMap operator()(const MicrophoneSound &) const { return { { event, microphoneSound } }; }
    ValueMap operator()(const DiskSpaceShort &e) const
    {
        return { { event, diskSpaceShort }, { minutesLeft, e.minutesLeft } };
    }
    ValueMap operator()(const DiskLow &e) const { return { { event, diskLow }, { minutesLeft, e.minutesLeft } }; }
    ValueMap operator()(const Stopped &e) const
    {
        // The stop fields lie flat beside event and reason instead of in a nested map. New stop
        // reply keys must therefore differ from those two, which are assigned last and would
        // overwrite them.
        ValueMap map = encodeStopReply(e.output);
        map[event] = stopped;
        map[reason] = e.reason;
        return map;
    }
};

// Makes event texts lenient: an absent or non-text value reads as an empty string, so it cannot be
// told from one sent empty.
QString textOf(const Value &e, const QString &k)
{
    return e[k].toText().value_or(QString());
}

} // namespace

Value encodeEvent(const Event &e)
{
    return std::visit(EventEncoder {}, e);
}

// Selects the event type by the text under the event key. Without such a text, kind is empty,
// equals none of the names and ends in the unknownEvent failure, as does a name not listed here.
Decoded<Event> decodeEvent(const Value &e)
{
    const std::optional<QString> kind = e[event].toText();
    if (kind == failed)
        return Event { Failed { textOf(e, reason), textOf(e, path) } };
    if (kind == droppingFrames)
        return Event { DroppingFrames {} };
    if (kind == microphoneSilent)
        return Event { MicrophoneSilent { textOf(e, device) } };
    if (kind == microphoneSound)
        return Event { MicrophoneSound {} };
    if (kind == diskSpaceShort)
        return Event { DiskSpaceShort { int(e[minutesLeft].toInt().value_or(0)) } };
    if (kind == diskLow)
        return Event { DiskLow { int(e[minutesLeft].toInt().value_or(0)) } };
    if (kind == stopped) {
        // Reads the stop fields from the event map itself, where EventEncoder put them; a missing
        // mp4 or durationMs fails the event.
        Decoded<StopReply> output = decodeStopReply(e);
        if (!output)
            return output.failure();
        return Event { Stopped { textOf(e, reason), output.value() } };
    }
    return DecodeFailure { QStringLiteral("unknownEvent"),
        QStringLiteral("Unknown recorder event: ") + kind.value_or(QString()) };
}

} // namespace orvanta::channel::contracts::recorder
