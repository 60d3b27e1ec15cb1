// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/recorder and orvanta/recorder_events: recording the window.
namespace orvanta::channel::contracts::recorder {

inline QString channelName() { return names::recorder; }
inline QString eventChannelName() { return names::recorderEvents; }

inline const QString start = QStringLiteral("start");
inline const QString stop = QStringLiteral("stop");
inline const QString pause = QStringLiteral("pause");
inline const QString resume = QStringLiteral("resume");
inline const QString status = QStringLiteral("status");
inline const QString chapter = QStringLiteral("chapter");

inline const QString outputPath = QStringLiteral("outputPath");
inline const QString audioSidecar = QStringLiteral("audioSidecar");
inline const QString maxLongEdge = QStringLiteral("maxLongEdge");
inline const QString averageBitRate = QStringLiteral("averageBitRate");
// chapter
inline const QString title = QStringLiteral("title");
inline const QString key = QStringLiteral("key");
// stop
inline const QString mp4 = QStringLiteral("mp4");
inline const QString m4a = QStringLiteral("m4a");
inline const QString durationMs = QStringLiteral("durationMs");
inline const QString sidecarFailureReason = QStringLiteral("sidecarFailureReason");
inline const QString vtt = QStringLiteral("vtt");
inline const QString chapters = QStringLiteral("chapters");
inline const QString chapterCount = QStringLiteral("chapterCount");
// status
inline const QString isRecording = QStringLiteral("isRecording");
inline const QString isPaused = QStringLiteral("isPaused");
inline const QString frames = QStringLiteral("frames");
inline const QString writtenMs = QStringLiteral("writtenMs");
// orvanta/recorder_events: one map per event, "event" names its kind
inline const QString event = QStringLiteral("event");
inline const QString failed = QStringLiteral("failed");
inline const QString droppingFrames = QStringLiteral("droppingFrames");
inline const QString microphoneSilent = QStringLiteral("microphoneSilent");
inline const QString microphoneSound = QStringLiteral("microphoneSound");
inline const QString device = QStringLiteral("device");
inline const QString diskSpaceShort = QStringLiteral("diskSpaceShort");
inline const QString diskLow = QStringLiteral("diskLow");
inline const QString minutesLeft = QStringLiteral("minutesLeft");
/// The recording ended by itself and was finished like a stop (reason says why).
inline const QString stopped = QStringLiteral("stopped");
inline const QString diskAlmostFull = QStringLiteral("diskAlmostFull");
inline const QString reason = QStringLiteral("reason");
inline const QString path = QStringLiteral("path");

inline const QString invalidArgs = QStringLiteral("INVALID_ARGS");
inline const QString startFailed = QStringLiteral("START_FAILED");
inline const QString stopFailed = QStringLiteral("STOP_FAILED");
inline const QString sidecarFailed = QStringLiteral("SIDECAR_FAILED");
inline const QString malformedReply = QStringLiteral("malformedReply");

const ContractTable &table();

struct StartRequest {
    QString outputPath {};
    bool audioSidecar = false;
    int maxLongEdge = 1920;
    std::int64_t averageBitRate = 12'000'000;
    friend bool operator==(const StartRequest &, const StartRequest &) = default;
};

struct ChapterRequest {
    QString key {};
    QString title {};
    friend bool operator==(const ChapterRequest &, const ChapterRequest &) = default;
};

/// What a stop (or the stopped event) answers.
struct StopReply {
    QString mp4;
    std::int64_t durationMs = 0;
    /// A sidecar was asked for: m4a is sent, null when no sidecar file was completed.
    bool sidecarRequested = false;
    std::optional<QString> m4a {};
    std::optional<QString> sidecarFailureReason {};
    std::optional<QString> vtt {};
    std::optional<QString> chapters {};
    int chapterCount = 0;
    friend bool operator==(const StopReply &, const StopReply &) = default;
};

struct StatusReply {
    bool isRecording = false;
    bool isPaused = false;
    std::int64_t frames = 0;
    std::int64_t writtenMs = 0;
    friend bool operator==(const StatusReply &, const StatusReply &) = default;
};

struct Start : NoReply {
    using Request = StartRequest;
    static QString name() { return start; }
    static Value encodeRequest(const Request &request);
    /// Defaults for absent or wrong-typed options; fails without a text outputPath or
    /// with a maxLongEdge that is no number of pixels.
    static Decoded<Request> decodeRequest(const Value &arguments);
};
struct Pause : NoRequest, NoReply {
    static QString name() { return pause; }
};
struct Resume : NoRequest, NoReply {
    static QString name() { return resume; }
};
struct Chapter : NoReply {
    using Request = ChapterRequest;
    static QString name() { return chapter; }
    static Value encodeRequest(const Request &request);
    /// Fails without a title; without a key the title tells the slots apart.
    static Decoded<Request> decodeRequest(const Value &arguments);
};
struct Stop : NoRequest {
    /// None for a null answer.
    using Reply = std::optional<StopReply>;
    static QString name() { return stop; }
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};
struct Status : NoRequest {
    using Reply = StatusReply;
    static QString name() { return status; }
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

ValueMap encodeStopReply(const StopReply &reply);
Decoded<StopReply> decodeStopReply(const Value &reply);

// Events of orvanta/recorder_events. Missing texts read as empty, missing counts as 0.
struct Failed {
    QString reason {};
    QString path {};
    friend bool operator==(const Failed &, const Failed &) = default;
};
struct DroppingFrames {
    friend bool operator==(const DroppingFrames &, const DroppingFrames &) = default;
};
struct MicrophoneSilent {
    QString device {};
    friend bool operator==(const MicrophoneSilent &, const MicrophoneSilent &) = default;
};
struct MicrophoneSound {
    friend bool operator==(const MicrophoneSound &, const MicrophoneSound &) = default;
};
struct DiskSpaceShort {
    int minutesLeft = 0;
    friend bool operator==(const DiskSpaceShort &, const DiskSpaceShort &) = default;
};
struct DiskLow {
    int minutesLeft = 0;
    friend bool operator==(const DiskLow &, const DiskLow &) = default;
};
struct Stopped {
    QString reason {};
    StopReply output {};
    friend bool operator==(const Stopped &, const Stopped &) = default;
};
using Event = std::variant<Failed, DroppingFrames, MicrophoneSilent, MicrophoneSound, DiskSpaceShort, DiskLow, Stopped>;

Value encodeEvent(const Event &event);
/// Fails for kinds this side does not know (a newer host may send them) and for a
/// stopped event that does not read as a stop's reply.
Decoded<Event> decodeEvent(const Value &event);

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::recorder; }
    static QString eventChannelName() { return names::recorderEvents; }
    using Event = recorder::Event;
    static Value encodeEvent(const Event &event) { return recorder::encodeEvent(event); }
    static Decoded<Event> decodeEvent(const Value &event) { return recorder::decodeEvent(event); }
};

} // namespace orvanta::channel::contracts::recorder
