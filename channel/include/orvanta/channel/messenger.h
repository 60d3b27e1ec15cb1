// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta::channel {

/// Answers one message exactly once. Copies share the answer; the first reply wins and
/// later ones are ignored. If the last copy dies unanswered, an empty reply ("not
/// implemented") is sent, so a caller never waits forever. Safe to use from any thread:
/// the reply is delivered on the messenger's thread through its event loop.
class ReplySink {
public:
    ReplySink() = default;
    explicit ReplySink(std::function<void(QByteArray)> deliver);

    void reply(QByteArray bytes) const;
    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using MessageHandler = std::function<void(QByteArray message, ReplySink reply)>;
using ReplyCallback = std::function<void(QByteArray reply)>;

class Messenger;

/// One side of the messenger. Handlers set here receive what the other side sends.
class Endpoint {
public:
    enum class Side { App, Host };

    Side side() const { return m_side; }
    Messenger &messenger() const { return *m_messenger; }

    /// Installs (or, with an empty handler, removes) the handler for a channel.
    void setMessageHandler(const QString &channel, MessageHandler handler);
    bool hasHandler(const QString &channel) const;

    /// Sends to the other side's handler for the channel. The handler runs later from the
    /// event loop, never inside this call; onReply (optional) runs once, also from the loop.
    /// A channel with no handler on the other side answers with an empty reply.
    void send(const QString &channel, QByteArray message, ReplyCallback onReply = {}) const;

private:
    friend class Messenger;
    Endpoint(Messenger *messenger, Side side) : m_messenger(messenger), m_side(side) {}

    Messenger *m_messenger;
    Side m_side;
    QHash<QString, MessageHandler> m_handlers;
};

/// Routes encoded messages between the application library and the host by channel
/// name. Both sides live in one process but share nothing but bytes. Lives on the GUI
/// thread; everything it delivers is delivered there.
class Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject *parent = nullptr);
    ~Messenger() override;

    Endpoint &app() { return m_app; }
    Endpoint &host() { return m_host; }

private:
    friend class Endpoint;
    Endpoint &peer(Endpoint::Side side) { return side == Endpoint::Side::App ? m_host : m_app; }
    void deliver(Endpoint::Side to, const QString &channel, QByteArray message, ReplyCallback onReply);

    Endpoint m_app{this, Endpoint::Side::App};
    Endpoint m_host{this, Endpoint::Side::Host};
};

} // namespace orvanta::channel
