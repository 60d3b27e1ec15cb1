// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/eventloop.h"

#include <orvanta/channel/eventchannel.h>

#include <gtest/gtest.h>

using namespace orvanta::channel;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

// Runs the producing and the subscribing end of event streams over one Messenger and checks who is
// told what. RecordingHandler sits on the producing end, counts listens and cancels, and keeps the
// sink through which a test sends events; Collected gathers what one subscription emits. Since
// messages travel through the event loop, a test must first wait until the handler has been asked
// to listen, then use the sink, then wait again before comparing.
struct RecordingHandler : StreamHandler {
    int listens = 0;
    int cancels = 0;
    EventSink sink;
    std::optional<MethodError> refuse;
    // Returning an error refuses the stream. The attempt is still counted, but the sink stays as
    // it was.
    std::optional<MethodError> onListen(const Value &, EventSink s) override
    {
        ++listens;
        if (refuse)
            return refuse;
        sink = s;
        return std::nullopt;
    }
    std::optional<MethodError> onCancel(const Value &) override
    {
        ++cancels;
        sink = {};
        return std::nullopt;
    }
};

struct Collected {
    std::vector<Value> events;
    std::vector<MethodError> errors;
    int done = 0;
    // The lambdas hold a bare `this`, so the Collected must outlive the subscription. The tests
    // declare it first, which means it is destroyed last.
    void attach(EventSubscription *s)
    {
        QObject::connect(s, &EventSubscription::event, [this](const Value &v) { events.push_back(v); });
        QObject::connect(s, &EventSubscription::error, [this](const MethodError &e) { errors.push_back(e); });
        QObject::connect(s, &EventSubscription::done, [this] { ++done; });
    }
};

} // namespace

TEST(EventChannel, BroadcastsToEveryListenerWithOneHostListener)
{
    Messenger messenger;
    RecordingHandler handler;
    EventChannel producer(messenger.host(), "orvanta/speech_events");
    producer.setStreamHandler(&handler);

    auto stream = EventStream::create(messenger.app(), "orvanta/speech_events");
    Collected a, b;
    auto subA = stream->listen();
    auto subB = stream->listen();
    // Connected before the event loop runs again, because a signal emitted earlier would not be
    // repeated for a late connection.
    a.attach(subA.get());
    b.attach(subB.get());
    ASSERT_TRUE(waitUntil([&] { return handler.sink.active(); }));
    EXPECT_EQ(handler.listens, 1);

    handler.sink.success("hello");
    handler.sink.error("E", "bad");
    // The error is sent last and b is the second listener, so its arrival is the sign to compare
    // everything sent before it.
    ASSERT_TRUE(waitUntil([&] { return b.errors.size() == 1; }));
    EXPECT_EQ(a.events, std::vector<Value>{Value("hello")});
    EXPECT_EQ(b.events, std::vector<Value>{Value("hello")});
    EXPECT_EQ(a.errors.front(), (MethodError{"E", "bad"}));

    subA.reset();
    // Gives a wrong cancel time to arrive; without this the zero below would prove nothing.
    drainEvents();
    EXPECT_EQ(handler.cancels, 0);
    handler.sink.success("only b");
    ASSERT_TRUE(waitUntil([&] { return b.events.size() == 2; }));
    EXPECT_EQ(a.events.size(), 1u);

    subB.reset();
    // With the last subscription gone the handler gets its single cancel, and clearing its sink
    // there makes it inactive.
    ASSERT_TRUE(waitUntil([&] { return handler.cancels == 1; }));
    EXPECT_FALSE(handler.sink.active());
}

TEST(EventChannel, NewListenerReplacesOldSinkAndEndOfStreamIsDelivered)
{
    Messenger messenger;
    RecordingHandler handler;
    EventChannel producer(messenger.host(), "events");
    producer.setStreamHandler(&handler);

    auto first = EventStream::create(messenger.app(), "events");
    auto sub1 = first->listen();
    ASSERT_TRUE(waitUntil([&] { return handler.listens == 1; }));
    // A copy is needed because the second listen overwrites the handler's own sink.
    EventSink oldSink = handler.sink;

    auto second = EventStream::create(messenger.app(), "events");
    Collected c;
    auto sub2 = second->listen();
    c.attach(sub2.get());
    ASSERT_TRUE(waitUntil([&] { return handler.listens == 2; }));
    // The second stream on the same name ends the first one's listening: two listens, one cancel.
    EXPECT_EQ(handler.cancels, 1);
    EXPECT_FALSE(oldSink.active());
    oldSink.success("stale"); // dropped
    handler.sink.endOfStream();
    ASSERT_TRUE(waitUntil([&] { return c.done == 1; }));
    // "stale" was sent before the end of the stream, so once `done` has arrived it would already
    // be here.
    EXPECT_TRUE(c.events.empty());
}

TEST(EventChannel, RefusedOrMissingStreamReachesSubscribersAsError)
{
    Messenger messenger;
    RecordingHandler handler;
    handler.refuse = MethodError{"START_FAILED", "no"};
    EventChannel producer(messenger.host(), "events");
    producer.setStreamHandler(&handler);

    Collected refused, missing;
    auto s1 = EventStream::create(messenger.app(), "events");
    auto sub1 = s1->listen();
    refused.attach(sub1.get());
    // No producer is registered under this name, and the subscriber learns of it as an error event
    // instead of waiting in silence.
    auto s2 = EventStream::create(messenger.app(), "nothing");
    auto sub2 = s2->listen();
    missing.attach(sub2.get());
    ASSERT_TRUE(waitUntil([&] { return !refused.errors.empty() && !missing.errors.empty(); }));
    EXPECT_EQ(refused.errors.front().code, "START_FAILED");
    EXPECT_EQ(missing.errors.front().code, "notImplemented");
}
