// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/eventloop.h"

#include <orvanta/channel/methodchannel.h>

#include <QCoro/QCoroTask>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using namespace orvanta::channel;
using orvanta::test::waitUntil;

namespace {

// Drives both ends of a method channel in one process: `host` answers, `app` calls, and one
// Messenger joins them under a shared name. Each test installs a handler on `host`, invokes from
// `app` and runs the event loop until the reply is in. The messenger must stay declared before the
// channels, since members are initialised in declaration order and both are built from it. call()
// suits tests that want one answer at a time; the others use invokeMethod directly to watch the
// number, timing or thread of replies.
struct Fixture : ::testing::Test {
    Messenger messenger;
    MethodChannel host{messenger.host(), "orvanta/test"};
    MethodChannel app{messenger.app(), "orvanta/test"};

    // Turns the callback into a return value by running the event loop until the reply is stored.
    // If none comes, the test is marked failed and a "timeout" result is returned in place of the
    // empty optional.
    MethodResult call(const QString &method, const Value &args = {})
    {
        std::optional<MethodResult> result;
        app.invokeMethod(method, args, [&](MethodResult r) { result = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(MethodResult::failure("timeout", "no reply"));
    }
};

} // namespace

TEST_F(Fixture, AnswersSuccessErrorAndNotImplemented)
{
    host.setMethodCallHandler([](const MethodCall &call, const MethodResultSink &result) {
        if (call.method == "echo")
            result.success(call.arguments);
        else if (call.method == "fail")
            result.error("NO_WINDOW", "Window deallocated");
        else
            result.notImplemented();
    });
    EXPECT_EQ(call("echo", ValueMap{{"a", 1}}), MethodResult::success(ValueMap{{"a", 1}}));
    EXPECT_EQ(call("fail"), MethodResult::failure("NO_WINDOW", "Window deallocated"));
    EXPECT_EQ(call("other"), MethodResult::notImplemented());

    // A name without any handler must give the same result as a handler that answers
    // notImplemented.
    MethodChannel nobody(messenger.app(), "orvanta/nobody");
    std::optional<MethodResult> r;
    nobody.invokeMethod("x", {}, [&](MethodResult res) { r = res; });
    ASSERT_TRUE(waitUntil([&] { return r.has_value(); }));
    EXPECT_EQ(*r, MethodResult::notImplemented());
}

TEST_F(Fixture, EveryCallGetsExactlyOneReply)
{
    // Three ways of not answering exactly once. The first answer of several wins, a sink destroyed
    // unanswered counts as not implemented, and an exception becomes "handlerFailed" with its
    // what() text.
    host.setMethodCallHandler([](const MethodCall &call, const MethodResultSink &result) {
        if (call.method == "twice") {
            result.success(1);
            result.success(2);
            result.error("late", "ignored");
        } else if (call.method == "throws") {
            throw std::runtime_error("boom");
        }
        // "drop": the sink dies unanswered.
    });
    int replies = 0;
    std::vector<MethodResult> results;
    // The results are compared by index below, so this also expects replies in the order of the
    // calls.
    for (const char *m : {"twice", "drop", "throws"})
        app.invokeMethod(m, {}, [&](MethodResult r) { ++replies; results.push_back(r); });
    ASSERT_TRUE(waitUntil([&] { return replies == 3; }));
    // Lets a surplus second or third answer from "twice" arrive before the count is checked again.
    orvanta::test::drainEvents();
    ASSERT_EQ(replies, 3);
    EXPECT_EQ(results[0], MethodResult::success(1));
    EXPECT_EQ(results[1], MethodResult::notImplemented());
    EXPECT_EQ(results[2], MethodResult::failure("handlerFailed", "boom"));
}

TEST_F(Fixture, NeverRunsHandlersOrRepliesReentrantly)
{
    // inSend is true only during invokeMethod and inHandler only around result.success(). The
    // handler and the reply copy these flags as they run, so a direct call in place of a queued
    // one would leave a true behind.
    bool inHandler = false;
    bool inSend = false;
    bool handlerRanInsideSend = false;
    bool replyRanInsideHandler = false;
    host.setMethodCallHandler([&](const MethodCall &, const MethodResultSink &result) {
        handlerRanInsideSend = inSend;
        inHandler = true;
        result.success();
        inHandler = false;
    });
    bool replied = false;
    inSend = true;
    app.invokeMethod("x", {}, [&](MethodResult) {
        replyRanInsideHandler = inHandler;
        replied = true;
    });
    inSend = false;
    ASSERT_TRUE(waitUntil([&] { return replied; }));
    EXPECT_FALSE(handlerRanInsideSend);
    EXPECT_FALSE(replyRanInsideHandler);
}

TEST_F(Fixture, ReplyFromWorkerThreadArrivesOnGuiThread)
{
    // Declared outside the handler because destroying a thread that has not been joined ends the
    // program.
    std::thread worker;
    host.setMethodCallHandler([&](const MethodCall &, const MethodResultSink &result) {
        // The sink is captured by value, so a copy stays alive after the handler has returned and
        // the call does not count as dropped.
        worker = std::thread([result] { result.success("from worker"); });
    });
    QThread *replyThread = nullptr;
    std::optional<MethodResult> r;
    app.invokeMethod("x", {}, [&](MethodResult res) {
        replyThread = QThread::currentThread();
        r = res;
    });
    ASSERT_TRUE(waitUntil([&] { return r.has_value(); }));
    worker.join();
    EXPECT_EQ(replyThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(*r, MethodResult::success("from worker"));
}

TEST_F(Fixture, CallsAreAwaitableFromCoroutines)
{
    host.setMethodCallHandler([](const MethodCall &call, const MethodResultSink &result) {
        result.success(*call.arguments.toInt() + 1);
    });
    // The channel is passed by value, so the coroutine keeps its own copy across each co_await.
    // The argument 1 comes back as 2, and sending that gives the expected 3.
    auto chain = [](MethodChannel channel) -> QCoro::Task<std::int64_t> {
        auto first = co_await channel.invoke("inc", 1);
        auto second = co_await channel.invoke("inc", first.value);
        co_return *second.value.toInt();
    };
    std::optional<std::int64_t> out;
    auto task = chain(app).then([&](std::int64_t v) { out = v; });
    ASSERT_TRUE(waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(*out, 3);
}
