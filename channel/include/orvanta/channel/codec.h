// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace orvanta::channel {

/// The binary message codec shared by both sides. Little-endian, LEB128 lengths,
/// one tag byte per value. Decoding never trusts its input: it checks every length
/// against the bytes left, limits nesting and rejects invalid UTF-8, duplicate map
/// keys and trailing bytes.
namespace codec {

inline constexpr int kMaxDepth = 64;

QByteArray encode(const Value &value);
std::optional<Value> decode(QByteArrayView bytes);

} // namespace codec

/// A method call as it travels: method name plus one argument value.
struct MethodCall {
    QString method;
    Value arguments;
    friend bool operator==(const MethodCall &, const MethodCall &) = default;
};

/// A coded failure: code and message; the wire has no details.
struct MethodError {
    QString code;
    QString message;
    friend bool operator==(const MethodError &, const MethodError &) = default;
};

/// Calls and replies on method channels, and the envelopes of event channels.
/// An empty reply means "not implemented".
namespace methodcodec {

QByteArray encodeCall(const MethodCall &call);
std::optional<MethodCall> decodeCall(QByteArrayView bytes);

QByteArray encodeSuccess(const Value &result);
QByteArray encodeError(const MethodError &error);

struct Envelope {
    bool ok = false;
    Value result;
    MethodError error;
};
/// Decodes a non-empty reply or event envelope.
std::optional<Envelope> decodeEnvelope(QByteArrayView bytes);

} // namespace methodcodec

} // namespace orvanta::channel
