// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/permissions.h"

namespace orvanta::channel::contracts::permissions {

namespace {

/// An absent flag is false; another type than a boolean is a malformed reply.
std::optional<bool> flag(const Value &reply, const QString &key, DecodeFailure *failure)
{
    const Value &v = reply[key];
    if (v.isNull())
        return false;
    const std::optional<bool> b = v.toBool();
    // The caller's failure is written only here, so it means something only when the returned
    // optional is empty.
    if (!b)
        *failure = { malformedReply, QStringLiteral("queryAll: ") + key + QStringLiteral(" is not a boolean") };
    return b;
}

} // namespace

// Built on the first call and shared afterwards; C++ makes the initialization of a local static
// thread-safe.
const ContractTable &table()
{
    static const ContractTable t { channelName(),
        { queryAll, requestScreenRecording, requestMicrophone, requestSpeechRecognition, openSettingsPane },
        { screenRecording, microphone, speechRecognition, status, pane } };
    return t;
}

// No snapshot is sent as null, which decodeReply turns back into an empty reply, so it stays
// distinct from a snapshot whose flags are all false.
Value QueryAll::encodeReply(const Reply &reply)
{
    if (!reply)
        return {};
    return ValueMap { { screenRecording, reply->screenRecording }, { microphone, reply->microphone },
        { speechRecognition, reply->speechRecognition } };
}

Decoded<QueryReply> QueryAll::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return QueryReply {};
    if (!reply.asMap())
        return DecodeFailure { malformedReply, QStringLiteral("queryAll: reply is not a map") };
    DecodeFailure failure;
    // All three flags are read before the check and share one failure, so when several are
    // malformed the last one read is named.
    const std::optional<bool> screen = flag(reply, screenRecording, &failure);
    const std::optional<bool> mic = flag(reply, microphone, &failure);
    const std::optional<bool> speech = flag(reply, speechRecognition, &failure);
    // This tests whether a flag could be read, not its value: a flag that is false still passes.
    if (!screen || !mic || !speech)
        return failure;
    return QueryReply { Snapshot { *screen, *mic, *speech } };
}

Value StatusReplyCodec::encodeReply(const Reply &reply)
{
    if (!reply.status)
        return {};
    return ValueMap { { status, *reply.status } };
}

// A null reply and a map without a status both decode to an empty status. Only a reply that is
// neither null nor a map, or a status that is not text, is a failure.
Decoded<StatusReply> StatusReplyCodec::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return StatusReply {};
    if (!reply.asMap())
        return DecodeFailure { malformedReply, QStringLiteral("reply is not a map") };
    const Value &word = reply[status];
    if (word.isNull())
        return StatusReply {};
    const std::optional<QString> text = word.toText();
    if (!text)
        return DecodeFailure { malformedReply, QStringLiteral("status is not text") };
    return StatusReply { text };
}

Value OpenSettingsPane::encodeRequest(const Request &request)
{
    return ValueMap { { pane, request.pane } };
}

// Never fails: a missing or non-text pane becomes an empty string, which the receiver of the
// request has to handle.
Decoded<PaneRequest> OpenSettingsPane::decodeRequest(const Value &arguments)
{
    return PaneRequest { arguments[pane].toText().value_or(QString()) };
}

} // namespace orvanta::channel::contracts::permissions
