// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

#include <QByteArray>

// orvanta/window_capture: a PNG of the window.
namespace orvanta::channel::contracts::windowCapture {

inline QString channelName() { return names::windowCapture; }

inline const QString captureWindow = QStringLiteral("captureWindow");

inline const QString captureFailed = QStringLiteral("CAPTURE_FAILED");
inline const QString encodeFailed = QStringLiteral("ENCODE_FAILED");
inline const QString malformedReply = QStringLiteral("malformedReply");

const ContractTable &table();

struct CaptureReply {
    QByteArray png {};
    friend bool operator==(const CaptureReply &, const CaptureReply &) = default;
};

/// The arguments are ignored.
struct CaptureWindow : NoRequest {
    using Reply = CaptureReply;
    static QString name() { return captureWindow; }
    static Value encodeReply(const Reply &reply) { return reply.png; }
    static Decoded<Reply> decodeReply(const Value &reply);
};

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::windowCapture; }
};

} // namespace orvanta::channel::contracts::windowCapture
