// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/speech and orvanta/speech_events: on-device speech recognition.
namespace orvanta::channel::contracts::speech {

inline QString channelName() { return names::speech; }
inline QString eventChannelName() { return names::speechEvents; }

inline const QString start = QStringLiteral("start");
inline const QString stop = QStringLiteral("stop");
inline const QString setDocuments = QStringLiteral("setDocuments");

inline const QString locale = QStringLiteral("locale");
inline const QString texts = QStringLiteral("texts");

inline const QString startFailed = QStringLiteral("START_FAILED");
inline const QString invalidArgs = QStringLiteral("INVALID_ARGS");
inline const QString malformedEvent = QStringLiteral("malformedEvent");

const ContractTable &table();

struct StartRequest {
    /// None when absent or not text: the host's default language.
    std::optional<QString> locale {};
    friend bool operator==(const StartRequest &, const StartRequest &) = default;
};
struct SetDocumentsRequest {
    QStringList texts {};
    friend bool operator==(const SetDocumentsRequest &, const SetDocumentsRequest &) = default;
};

struct Start : NoReply {
    using Request = StartRequest;
    static QString name() { return start; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

struct Stop : NoRequest, NoReply {
    static QString name() { return stop; }
};

struct SetDocuments : NoReply {
    using Request = SetDocumentsRequest;
    static QString name() { return setDocuments; }
    static Value encodeRequest(const Request &request);
    /// Items that are not text are left out; no list is a failure.
    static Decoded<Request> decodeRequest(const Value &arguments);
};

/// An event of orvanta/speech_events: the transcript of the current run so far.
struct Transcript {
    QString text {};
    friend bool operator==(const Transcript &, const Transcript &) = default;
};
Value encodeEvent(const Transcript &event);
Decoded<Transcript> decodeEvent(const Value &event);

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::speech; }
    static QString eventChannelName() { return names::speechEvents; }
    using Event = Transcript;
    static Value encodeEvent(const Event &event) { return speech::encodeEvent(event); }
    static Decoded<Event> decodeEvent(const Value &event) { return speech::decodeEvent(event); }
};

} // namespace orvanta::channel::contracts::speech
