// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/eventchannel.h"
#include "orvanta/channel/methodchannel.h"
#include "orvanta/channel/singlelistener.h"

#include <QStringList>

#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

// What every channel contract is made of: typed requests, replies and events with their
// encode/decode to channel values, and the small typed transports both sides use.
namespace orvanta::channel::contracts {

/// A value that does not read as the contract says. On the host it is the coded error
/// the request is rejected with; on the caller's side it is how the reply was wrong.
struct DecodeFailure {
    QString code {};
    QString message {};
    friend bool operator==(const DecodeFailure &, const DecodeFailure &) = default;
};

/// Either the decoded value or why it could not be decoded.
template <typename T> class Decoded {
public:
    Decoded(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Decoded(DecodeFailure failure) : m_data(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return std::get<0>(m_data); }
    T &value() { return std::get<0>(m_data); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const DecodeFailure &failure() const { return std::get<1>(m_data); }

private:
    std::variant<T, DecodeFailure> m_data;
};

/// No arguments, or a reply nobody reads: sent as null, anything is accepted back.
struct None {
    friend bool operator==(const None &, const None &) = default;
};
inline Value encode(const None &) { return {}; }

/// The names and keys a channel uses on the wire, as a table the documentation is
/// checked against. Names are methods and events; keys are argument, reply and event keys.
struct ContractTable {
    QString channel {};
    QStringList names {};
    QStringList keys {};
    /// The event channel or view type that belongs to the same contract.
    QStringList otherChannels = {};
};

/// A method of a contract: its name, and how its request and reply travel.
template <typename M>
concept Method = requires(const typename M::Request &request, const typename M::Reply &reply, const Value &v) {
    { M::name() } -> std::convertible_to<QString>;
    { M::encodeRequest(request) } -> std::same_as<Value>;
    { M::decodeRequest(v) } -> std::same_as<Decoded<typename M::Request>>;
    { M::encodeReply(reply) } -> std::same_as<Value>;
    { M::decodeReply(v) } -> std::same_as<Decoded<typename M::Reply>>;
};

/// The outcome of a typed call as the caller sees it.
template <typename T> struct CallResult {
    enum class Kind { Success, Error, NotImplemented, Malformed };
    Kind kind = Kind::NotImplemented;
    std::optional<T> value; ///< Set for Success.
    MethodError error;      ///< The host's error, or for Malformed what was wrong.

    bool ok() const { return kind == Kind::Success; }
};

template <Method M> CallResult<typename M::Reply> readResult(const MethodResult &result)
{
    using R = CallResult<typename M::Reply>;
    switch (result.kind) {
    case MethodResult::Kind::Success: {
        Decoded<typename M::Reply> reply = M::decodeReply(result.value);
        if (!reply)
            return { R::Kind::Malformed, std::nullopt, { reply.failure().code, reply.failure().message } };
        return { R::Kind::Success, std::move(reply.value()), {} };
    }
    case MethodResult::Kind::Error:
        return { R::Kind::Error, std::nullopt, result.error };
    case MethodResult::Kind::NotImplemented:
        break;
    }
    return {};
}

/// co_await-able typed call: the untyped call, its reply decoded on resumption.
template <Method M> class TypedCall {
public:
    explicit TypedCall(PendingCall call) : m_call(std::move(call)) {}
    bool await_ready() const noexcept { return m_call.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { m_call.await_suspend(h); }
    CallResult<typename M::Reply> await_resume() const { return readResult<M>(m_call.await_resume()); }

private:
    PendingCall m_call;
};

/// The typed transport of one contract's method channel, on the endpoint it is given.
/// C names the channel (C::channelName()).
template <typename C> class Client {
public:
    explicit Client(Endpoint &endpoint) : m_channel(endpoint, C::channelName()) {}

    template <Method M> TypedCall<M> call(const typename M::Request &request = {}) const
    {
        return TypedCall<M>(m_channel.invoke(M::name(), M::encodeRequest(request)));
    }
    /// Sends without looking at the answer.
    template <Method M> void send(const typename M::Request &request = {}) const
    {
        m_channel.invokeMethod(M::name(), M::encodeRequest(request), [](MethodResult) {});
    }
    const MethodChannel &channel() const { return m_channel; }

private:
    MethodChannel m_channel;
};

/// The request of a call to method M, or none after rejecting the call with the
/// contract's coded error.
template <Method M>
std::optional<typename M::Request> acceptRequest(const Value &arguments, const MethodResultSink &result)
{
    Decoded<typename M::Request> request = M::decodeRequest(arguments);
    if (!request) {
        result.error(request.failure().code, request.failure().message);
        return std::nullopt;
    }
    return std::move(request.value());
}

template <Method M> void answer(const MethodResultSink &result, const typename M::Reply &reply)
{
    result.success(M::encodeReply(reply));
}

/// Reading helpers shared by the contracts: a value of the wrong type counts as missing.
namespace read {
std::optional<QStringList> texts(const Value &value);
Value textList(const QStringList &texts);
} // namespace read

/// Bases for methods without arguments or without a reply worth reading.
struct NoRequest {
    using Request = None;
    static Value encodeRequest(const None &) { return {}; }
    static Decoded<None> decodeRequest(const Value &) { return None {}; }
};
struct NoReply {
    using Reply = None;
    static Value encodeReply(const None &) { return {}; }
    static Decoded<None> decodeReply(const Value &) { return None {}; }
};

/// The typed consuming end of a contract's event channel (application side): one stream
/// shared by every listener, opened on first use. C names the channel and decodes events.
template <typename C> class EventClient {
public:
    explicit EventClient(Endpoint &endpoint) : m_endpoint(&endpoint) {}

    std::unique_ptr<EventSubscription> listen()
    {
        if (!m_stream)
            m_stream = EventStream::create(*m_endpoint, C::eventChannelName());
        return m_stream->listen();
    }
    static Decoded<typename C::Event> decode(const Value &event) { return C::decodeEvent(event); }

private:
    Endpoint *m_endpoint;
    std::shared_ptr<EventStream> m_stream;
};

/// The typed producing end (host side): one listener at a time, events without one dropped.
template <typename C> class EventSender {
public:
    explicit EventSender(const SingleListenerStream &stream) : m_stream(&stream) {}
    void send(const typename C::Event &event) const { m_stream->send(C::encodeEvent(event)); }

private:
    const SingleListenerStream *m_stream;
};

} // namespace orvanta::channel::contracts
