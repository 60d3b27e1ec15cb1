// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/codec.h"
#include "orvanta/channel/messenger.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace orvanta::channel {

/// The outcome of one method call as the caller sees it.
struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    Value value;       ///< Set for Success.
    MethodError error; ///< Set for Error.

    static MethodResult success(Value v) { return {Kind::Success, std::move(v), {}}; }
    static MethodResult failure(QString code, QString message)
    {
        return {Kind::Error, {}, {std::move(code), std::move(message)}};
    }
    static MethodResult notImplemented() { return {}; }
    bool ok() const { return kind == Kind::Success; }
    friend bool operator==(const MethodResult &, const MethodResult &) = default;
};

/// The handler's side of one call: answer with exactly one of the three forms.
class MethodResultSink {
public:
    explicit MethodResultSink(ReplySink reply) : m_reply(std::move(reply)) {}
    void success(const Value &value = {}) const { m_reply.reply(methodcodec::encodeSuccess(value)); }
    void error(const QString &code, const QString &message) const
    {
        m_reply.reply(methodcodec::encodeError({code, message}));
    }
    void notImplemented() const { m_reply.reply({}); }
    bool answered() const { return m_reply.answered(); }

private:
    ReplySink m_reply;
};

using MethodCallHandler = std::function<void(const MethodCall &call, MethodResultSink result)>;

/// co_await-able result of MethodChannel::invoke. The call is already sent when this
/// exists; awaiting resumes from the event loop once the reply arrives.
class PendingCall {
public:
    struct State {
        MethodResult result;
        bool done = false;
        std::coroutine_handle<> waiter;
    };
    explicit PendingCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { m_state->waiter = h; }
    MethodResult await_resume() const { return m_state->result; }

private:
    std::shared_ptr<State> m_state;
};

/// A named method channel on one endpoint: the caller side (invoke) and the handler side
/// (setMethodCallHandler) share the name. Malformed calls and replies never crash; a
/// handler that throws answers with the error code "handlerFailed".
class MethodChannel {
public:
    MethodChannel(Endpoint &endpoint, QString name);

    const QString &name() const { return m_name; }
    Endpoint &endpoint() const { return *m_endpoint; }

    /// Calls the other side; onResult runs exactly once, from the event loop.
    void invokeMethod(const QString &method, const Value &arguments,
                      std::function<void(MethodResult)> onResult) const;
    /// Awaitable form of invokeMethod.
    PendingCall invoke(const QString &method, const Value &arguments = {}) const;

    /// Answers calls from the other side; an empty handler removes it.
    void setMethodCallHandler(MethodCallHandler handler) const;

    /// Turns reply bytes into a result (empty = not implemented, garbage = error).
    static MethodResult decodeReply(QByteArrayView bytes);

private:
    Endpoint *m_endpoint;
    QString m_name;
};

} // namespace orvanta::channel
