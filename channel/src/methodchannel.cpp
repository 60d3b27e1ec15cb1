// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/methodchannel.h"

#include <exception>

namespace orvanta::channel {

// Makes method calls over a channel of raw messages and answers them. invokeMethod encodes the
// call and decodes the reply for a callback, and invoke builds on it for coroutines.
// setMethodCallHandler wraps a handler so that malformed calls and exceptions come back as error
// replies.
MethodChannel::MethodChannel(Endpoint &endpoint, QString name) : m_endpoint(&endpoint), m_name(std::move(name)) {}

MethodResult MethodChannel::decodeReply(QByteArrayView bytes)
{
    // Tested before decoding: an empty reply is not an envelope but means nobody handled the call.
    if (bytes.isEmpty())
        return MethodResult::notImplemented();
    auto env = methodcodec::decodeEnvelope(bytes);
    if (!env)
        return MethodResult::failure(QStringLiteral("malformedReply"), QStringLiteral("The reply could not be decoded"));
    if (env->ok)
        return MethodResult::success(std::move(env->result));
    return MethodResult::failure(std::move(env->error.code), std::move(env->error.message));
}

void MethodChannel::invokeMethod(const QString &method, const Value &arguments,
                                 std::function<void(MethodResult)> onResult) const
{
    m_endpoint->send(m_name, methodcodec::encodeCall({method, arguments}),
                     [onResult = std::move(onResult)](const QByteArray &reply) {
                         if (onResult)
                             onResult(decodeReply(reply));
                     });
}

PendingCall MethodChannel::invoke(const QString &method, const Value &arguments) const
{
    // Shared by the callback and the PendingCall, so the result has a home whether the reply or
    // the await comes first.
    auto state = std::make_shared<PendingCall::State>();
    invokeMethod(method, arguments, [state](MethodResult result) {
        state->result = std::move(result);
        state->done = true;
        // Result and done are set before resuming, because the coroutine may read them at once.
        // The waiter is taken out so it is resumed only once.
        if (auto h = std::exchange(state->waiter, {}))
            h.resume();
    });
    return PendingCall(state);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    if (!handler) {
        m_endpoint->setMessageHandler(m_name, {});
        return;
    }
    m_endpoint->setMessageHandler(m_name, [handler = std::move(handler)](const QByteArray &message, ReplySink reply) {
        MethodResultSink sink(reply);
        auto call = methodcodec::decodeCall(message);
        if (!call) {
            sink.error(QStringLiteral("malformedCall"), QStringLiteral("The method call could not be decoded"));
            return;
        }
        try {
            // An exception must not escape into Qt's event loop. If the handler had already
            // replied before throwing, the error is dropped, since the first reply wins.
            handler(*call, sink);
        } catch (const std::exception &e) {
            sink.error(QStringLiteral("handlerFailed"), QString::fromUtf8(e.what()));
        } catch (...) {
            sink.error(QStringLiteral("handlerFailed"), QStringLiteral("Unknown failure"));
        }
    });
}

} // namespace orvanta::channel
