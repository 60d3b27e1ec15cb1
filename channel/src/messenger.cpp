// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/messenger.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>

namespace orvanta::channel {

// Delivers byte messages between the app and host endpoints of one Messenger, with one reply each.
// Endpoint::send picks the opposite side, and deliver() queues the call, looks up the channel's
// handler and gives it a ReplySink. Copies of a sink share this State: the first reply wins
// through the atomic flag, and if the last copy goes away unanswered, the destructor sends an
// empty reply, so the sender is not left waiting.
struct ReplySink::State {
    std::function<void(QByteArray)> deliver;
    std::atomic_bool done{false};

    void send(QByteArray bytes)
    {
        if (done.exchange(true))
            return;
        if (deliver)
            deliver(std::move(bytes));
    }
    ~State() { send({}); }
};

ReplySink::ReplySink(std::function<void(QByteArray)> deliver) : m_state(std::make_shared<State>())
{
    m_state->deliver = std::move(deliver);
}

void ReplySink::reply(QByteArray bytes) const
{
    if (m_state)
        m_state->send(std::move(bytes));
}

bool ReplySink::answered() const
{
    // A sink without state counts as answered, as there is nobody to reply to.
    return !m_state || m_state->done.load();
}

void Endpoint::setMessageHandler(const QString &channel, MessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool Endpoint::hasHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

void Endpoint::send(const QString &channel, QByteArray message, ReplyCallback onReply) const
{
    const Side to = m_side == Side::App ? Side::Host : Side::App;
    m_messenger->deliver(to, channel, std::move(message), std::move(onReply));
}

Messenger::Messenger(QObject *parent) : QObject(parent) {}

Messenger::~Messenger() = default;

void Messenger::deliver(Endpoint::Side to, const QString &channel, QByteArray message, ReplyCallback onReply)
{
    QPointer<Messenger> self(this);
    // Queued both ways: a handler never runs inside the sender's call, and a reply never
    // runs inside the handler's reply() call.
    QMetaObject::invokeMethod(
        this,
        [self, to, channel, message = std::move(message), onReply = std::move(onReply)]() mutable {
            Endpoint &target = to == Endpoint::Side::App ? self->m_app : self->m_host;
            // Moving onReply out is fine because State runs this at most once. A handler may keep
            // its sink after the messenger is gone; the reply is then dropped instead of being
            // posted to a dead object.
            ReplySink sink([self, onReply = std::move(onReply)](QByteArray reply) mutable {
                if (!self || !onReply)
                    return;
                QMetaObject::invokeMethod(
                    self.data(), [onReply = std::move(onReply), reply = std::move(reply)]() { onReply(reply); },
                    Qt::QueuedConnection);
            });
            auto it = target.m_handlers.constFind(channel);
            if (it == target.m_handlers.constEnd()) {
                // Same empty reply as from a sink left unanswered; MethodChannel reads it as not
                // implemented.
                sink.reply({});
                return;
            }
            // Copy: the handler may replace itself while running.
            MessageHandler handler = it.value();
            handler(std::move(message), sink);
        },
        Qt::QueuedConnection);
}

} // namespace orvanta::channel
