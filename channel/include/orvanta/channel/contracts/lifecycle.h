// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/lifecycle and orvanta/lifecycle_events: how the program ends.
namespace orvanta::channel::contracts::lifecycle {

inline QString channelName() { return names::lifecycle; }
inline QString eventChannelName() { return names::lifecycleEvents; }

inline const QString quit = QStringLiteral("quit");
inline const QString event = QStringLiteral("event");
inline const QString quitRequested = QStringLiteral("quitRequested");
inline const QString reason = QStringLiteral("reason");
// The reasons of quitRequested.
inline const QString signal = QStringLiteral("signal");
inline const QString window = QStringLiteral("window");

const ContractTable &table();

/// quit travels with an empty map.
struct QuitRequest {
    friend bool operator==(const QuitRequest &, const QuitRequest &) = default;
};

struct Quit : NoReply {
    using Request = QuitRequest;
    static QString name() { return quit; }
    static Value encodeRequest(const Request &) { return ValueMap {}; }
    static Decoded<Request> decodeRequest(const Value &) { return QuitRequest {}; }
};

/// The one event of orvanta/lifecycle_events.
struct QuitRequested {
    QString reason {};
    friend bool operator==(const QuitRequested &, const QuitRequested &) = default;
};
Value encodeEvent(const QuitRequested &event);
/// Fails for an event of another kind.
Decoded<QuitRequested> decodeEvent(const Value &event);

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::lifecycle; }
    static QString eventChannelName() { return names::lifecycleEvents; }
    using Event = QuitRequested;
    static Value encodeEvent(const Event &event) { return lifecycle::encodeEvent(event); }
    static Decoded<Event> decodeEvent(const Value &event) { return lifecycle::decodeEvent(event); }
};

} // namespace orvanta::channel::contracts::lifecycle
