// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/eventchannel.h"

#include <algorithm>

namespace orvanta::channel {

// Carries a stream of events over a channel between two endpoints. On the source side EventChannel
// answers "listen" and "cancel" calls and hands its handler an EventSink; on the receiving side
// EventStream shares one such stream among its subscriptions, sending "listen" for the first and
// "cancel" after the last. Events travel as envelopes, and an empty message ends the stream.
// Copies of a sink share one Link, so clearing its active flag silences them all at once.
struct EventSink::Link {
    Endpoint *endpoint;
    QString channel;
    bool active = true;
};

void EventSink::send(QByteArray bytes) const
{
    if (m_link && m_link->active)
        m_link->endpoint->send(m_link->channel, std::move(bytes));
}

void EventSink::success(const Value &event) const
{
    send(methodcodec::encodeSuccess(event));
}

void EventSink::error(const QString &code, const QString &message) const
{
    send(methodcodec::encodeError({code, message}));
}

void EventSink::endOfStream() const
{
    send({});
}

bool EventSink::active() const
{
    return m_link && m_link->active;
}

EventChannel::EventChannel(Endpoint &endpoint, QString name) : m_control(endpoint, std::move(name))
{
    m_control.setMethodCallHandler([this](const MethodCall &call, const MethodResultSink &result) { handle(call, result); });
}

EventChannel::~EventChannel()
{
    // The installed handler captures this, so it has to go before the object does. The stream
    // handler gets no onCancel here; sinks it kept merely go silent.
    m_control.setMethodCallHandler({});
    if (m_current)
        m_current->active = false;
}

// The pointer is not owned: the handler must outlive the channel or be cleared with null, after
// which calls are answered as not implemented.
void EventChannel::setStreamHandler(StreamHandler *handler)
{
    m_handler = handler;
}

void EventChannel::handle(const MethodCall &call, const MethodResultSink &result)
{
    if (!m_handler) {
        result.notImplemented();
        return;
    }
    if (call.method == QLatin1String("listen")) {
        if (m_current) {
            // One sink per listener: the previous listener is cancelled first.
            m_current->active = false;
            m_current.reset();
            // The old sink is already inactive, so events sent from inside onCancel are dropped.
            // An error it returns is ignored, as the new listener did not ask for this cancel.
            m_handler->onCancel({});
        }
        auto link = std::make_shared<EventSink::Link>();
        link->endpoint = &m_control.endpoint();
        link->channel = m_control.name();
        m_current = link;
        // The sink already works inside onListen. If that fails, clearing the shared flag also
        // silences copies the handler kept.
        if (auto err = m_handler->onListen(call.arguments, EventSink(link))) {
            link->active = false;
            m_current.reset();
            result.error(err->code, err->message);
            return;
        }
        result.success();
    } else if (call.method == QLatin1String("cancel")) {
        if (!m_current) {
            result.error(QStringLiteral("error"), QStringLiteral("No active stream to cancel"));
            return;
        }
        m_current->active = false;
        m_current.reset();
        if (auto err = m_handler->onCancel(call.arguments)) {
            result.error(err->code, err->message);
            return;
        }
        result.success();
    } else {
        result.notImplemented();
    }
}

EventSubscription::EventSubscription(std::shared_ptr<EventStream> stream) : m_stream(std::move(stream)) {}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    // Emptying m_stream first makes a second cancel, such as the destructor's after an explicit
    // one, do nothing. The local pointer keeps the stream alive through remove() even if this was
    // its last owner.
    if (auto stream = std::exchange(m_stream, {}))
        stream->remove(this);
}

std::shared_ptr<EventStream> EventStream::create(Endpoint &endpoint, QString name, Value arguments)
{
    return std::shared_ptr<EventStream>(new EventStream(endpoint, std::move(name), std::move(arguments)));
}

EventStream::EventStream(Endpoint &endpoint, QString name, Value arguments)
    : m_endpoint(&endpoint), m_name(name), m_arguments(std::move(arguments)), m_control(endpoint, std::move(name))
{
}

EventStream::~EventStream() = default;

std::unique_ptr<EventSubscription> EventStream::listen()
{
    std::unique_ptr<EventSubscription> sub(new EventSubscription(shared_from_this()));
    m_subscribers.emplace_back(sub.get());
    // Only the step from none to one subscriber starts the stream; later ones join without a call
    // and see events from then on.
    if (m_subscribers.size() == 1) {
        std::weak_ptr<EventStream> weak = weak_from_this();
        // Installed before "listen" is sent, so the first event finds a receiver. The weak pointer
        // keeps the endpoint's stored handler from holding the stream alive.
        m_endpoint->setMessageHandler(m_name, [weak](const QByteArray &message, ReplySink reply) {
            reply.reply({});
            if (auto self = weak.lock())
                self->onMessage(message);
        });
        // Success needs no action. A refusal goes to the subscribers present when it arrives, not
        // just to the one that caused the call.
        m_control.invokeMethod(QStringLiteral("listen"), m_arguments, [weak](const MethodResult &result) {
            auto self = weak.lock();
            if (!self || result.ok())
                return;
            const MethodError err = result.kind == MethodResult::Kind::Error
                ? result.error
                : MethodError{QStringLiteral("notImplemented"), QStringLiteral("No stream handler for this channel")};
            for (const auto &s : self->m_subscribers)
                if (s)
                    Q_EMIT s->error(err);
        });
    }
    return sub;
}

void EventStream::remove(EventSubscription *subscription)
{
    // Entries whose object is gone are dropped too, so they cannot keep the stream open.
    std::erase_if(m_subscribers, [subscription](const QPointer<EventSubscription> &s) { return !s || s == subscription; });
    if (m_subscribers.empty()) {
        m_endpoint->setMessageHandler(m_name, {});
        m_control.invokeMethod(QStringLiteral("cancel"), m_arguments, {});
    }
}

void EventStream::onMessage(const QByteArray &message)
{
    // Copy: a slot may cancel its own subscription while we iterate.
    const auto subscribers = m_subscribers;
    if (message.isEmpty()) {
        for (const auto &s : subscribers)
            if (s)
                Q_EMIT s->done();
        return;
    }
    // Decoded once for all subscribers. A malformed event is reported as an error but does not end
    // the stream.
    auto env = methodcodec::decodeEnvelope(message);
    for (const auto &s : subscribers) {
        if (!s)
            continue;
        if (!env)
            Q_EMIT s->error({QStringLiteral("malformedEvent"), QStringLiteral("The event could not be decoded")});
        else if (env->ok)
            Q_EMIT s->event(env->result);
        else
            Q_EMIT s->error(env->error);
    }
}

} // namespace orvanta::channel
