// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/methodchannel.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta::channel {

/// Where a stream handler sends events for one listener. A sink stops delivering once
/// its listener is cancelled or replaced. Cheap to copy; use it from the GUI thread.
class EventSink {
public:
    EventSink() = default;

    void success(const Value &event) const;
    void error(const QString &code, const QString &message) const;
    void endOfStream() const;
    /// True while this sink belongs to the current listener.
    bool active() const;

private:
    friend class EventChannel;
    struct Link;
    explicit EventSink(std::shared_ptr<Link> link) : m_link(std::move(link)) {}
    void send(QByteArray bytes) const;
    std::shared_ptr<Link> m_link;
};

/// Host-side producer of an event stream.
class StreamHandler {
public:
    virtual ~StreamHandler() = default;
    /// A listener arrived; keep the sink and send through it. Return an error to refuse.
    virtual std::optional<MethodError> onListen(const Value &arguments, EventSink sink) = 0;
    /// The listener went away; drop the sink.
    virtual std::optional<MethodError> onCancel(const Value &arguments) = 0;
};

/// The producing end of a named event channel (host side). The consumer subscribes with
/// "listen" and leaves with "cancel"; a second "listen" replaces the first listener.
class EventChannel {
public:
    EventChannel(Endpoint &endpoint, QString name);
    ~EventChannel();
    EventChannel(const EventChannel &) = delete;
    EventChannel &operator=(const EventChannel &) = delete;

    /// Installs the handler (not owned; must outlive the channel) or removes it with null.
    void setStreamHandler(StreamHandler *handler);

private:
    void handle(const MethodCall &call, const MethodResultSink &result);

    MethodChannel m_control;
    StreamHandler *m_handler = nullptr;
    std::shared_ptr<EventSink::Link> m_current;
};

class EventStream;

/// One consumer of a broadcast event stream. Destroying it cancels it.
class EventSubscription : public QObject {
    Q_OBJECT
public:
    ~EventSubscription() override;
    void cancel();

Q_SIGNALS:
    void event(const orvanta::channel::Value &event);
    void error(const orvanta::channel::MethodError &error);
    void done();

private:
    friend class EventStream;
    explicit EventSubscription(std::shared_ptr<EventStream> stream);
    std::shared_ptr<EventStream> m_stream;
};

/// The consuming end of a named event channel (application side). The first
/// subscription sends "listen" with the arguments, the last one to leave sends "cancel";
/// every event goes to every live subscription.
class EventStream : public std::enable_shared_from_this<EventStream> {
public:
    static std::shared_ptr<EventStream> create(Endpoint &endpoint, QString name, Value arguments = {});
    ~EventStream();

    std::unique_ptr<EventSubscription> listen();
    /// Listen call failed or was not implemented: reported to all subscriptions as error.
    int subscriberCount() const { return int(m_subscribers.size()); }

private:
    friend class EventSubscription;
    EventStream(Endpoint &endpoint, QString name, Value arguments);
    void remove(EventSubscription *subscription);
    void onMessage(const QByteArray &message);

    Endpoint *m_endpoint;
    QString m_name;
    Value m_arguments;
    MethodChannel m_control;
    std::vector<QPointer<EventSubscription>> m_subscribers;
};

} // namespace orvanta::channel
