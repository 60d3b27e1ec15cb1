// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/finder: shows a file in the file manager.
namespace orvanta::channel::contracts::finder {

inline QString channelName() { return names::finder; }

inline const QString reveal = QStringLiteral("reveal");
inline const QString path = QStringLiteral("path");
inline const QString invalidArgs = QStringLiteral("INVALID_ARGS");

const ContractTable &table();

struct RevealRequest {
    QString path {};
    friend bool operator==(const RevealRequest &, const RevealRequest &) = default;
};

struct Reveal : NoReply {
    using Request = RevealRequest;
    static QString name() { return reveal; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::finder; }
};

} // namespace orvanta::channel::contracts::finder
