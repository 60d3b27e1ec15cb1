// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/permissions: what the desktop lets the program use, and its settings panes.
namespace orvanta::channel::contracts::permissions {

// Describes a channel for asking about three permissions, requesting them one at a time and
// opening a settings pane. Each method is a descriptor struct for the typed Client and the host's
// acceptRequest and answer. The shared halves come from base structs: NoRequest and NoReply fill
// in the empty sides, and the three request methods inherit one status codec, differing only in
// their wire name.
inline QString channelName() { return names::permissions; }

inline const QString queryAll = QStringLiteral("queryAll");
inline const QString requestScreenRecording = QStringLiteral("requestScreenRecording");
inline const QString requestMicrophone = QStringLiteral("requestMicrophone");
inline const QString requestSpeechRecognition = QStringLiteral("requestSpeechRecognition");
inline const QString openSettingsPane = QStringLiteral("openSettingsPane");

inline const QString screenRecording = QStringLiteral("screenRecording");
inline const QString microphone = QStringLiteral("microphone");
inline const QString speechRecognition = QStringLiteral("speechRecognition");
inline const QString status = QStringLiteral("status");
inline const QString pane = QStringLiteral("pane");

// Status words.
inline const QString granted = QStringLiteral("granted");
inline const QString denied = QStringLiteral("denied");
inline const QString restricted = QStringLiteral("restricted");
// Panes.
inline const QString screenCapturePane = QStringLiteral("screenCapture");
// Has the same text as the key microphone but another role: this is a value for pane. The speech
// recognition pane repeats its key too, while the screen pane says screenCapture where the key
// says screenRecording.
inline const QString microphonePane = QStringLiteral("microphone");
inline const QString speechRecognitionPane = QStringLiteral("speechRecognition");

inline const QString invalidPane = QStringLiteral("invalidPane");
inline const QString openFailed = QStringLiteral("openFailed");
inline const QString malformedReply = QStringLiteral("malformedReply");

const ContractTable &table();

// A flag is only yes or no, so denied and restricted look the same here; the status word in
// StatusReply can tell them apart.
struct Snapshot {
    bool screenRecording = false;
    bool microphone = false;
    bool speechRecognition = false;
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};
/// None for a null answer. An absent flag is false.
using QueryReply = std::optional<Snapshot>;

/// The status word; none when the answer or its status is null.
struct StatusReply {
    // Text rather than an enum, so the type admits words beyond the three above, and code that
    // branches on it needs a fallback.
    std::optional<QString> status {};
    friend bool operator==(const StatusReply &, const StatusReply &) = default;
};

struct PaneRequest {
    /// Anything but text counts as "".
    QString pane {};
    friend bool operator==(const PaneRequest &, const PaneRequest &) = default;
};

// An empty reply is not the same as a Snapshot with three false flags: the first carries no
// answer, the second says nothing is granted.
struct QueryAll : NoRequest {
    using Reply = QueryReply;
    static QString name() { return queryAll; }
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

// Together with NoRequest this covers everything the Method concept needs except name(), which the
// derived structs add.
struct StatusReplyCodec : NoRequest {
    using Reply = StatusReply;
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};
struct RequestScreenRecording : StatusReplyCodec {
    static QString name() { return requestScreenRecording; }
};
struct RequestMicrophone : StatusReplyCodec {
    static QString name() { return requestMicrophone; }
};
struct RequestSpeechRecognition : StatusReplyCodec {
    static QString name() { return requestSpeechRecognition; }
};

// The reply value is ignored, so a failure to open a pane can show only in the kind and error of
// the CallResult.
struct OpenSettingsPane : NoReply {
    using Request = PaneRequest;
    static QString name() { return openSettingsPane; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::permissions; }
};

} // namespace orvanta::channel::contracts::permissions
