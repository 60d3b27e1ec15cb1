// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder channel's client against a scripted host.
#include "features/recording/data/nativerecorder.h"
#include "support/eventloop.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace std::chrono_literals;
using channel::MethodResult;
using channel::Value;
using channel::ValueMap;

namespace {

template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto t = runner();
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    if (error)
        std::rethrow_exception(error);
    return *value;
}

void await(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto t = runner();
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    if (error)
        std::rethrow_exception(error);
}

// The host's recorder channel, scripted: records calls, answers from a table.
struct FakeHost {
    channel::Messenger messenger;
    channel::MethodChannel channel{messenger.host(), channel::names::recorder};
    std::vector<std::pair<QString, Value>> calls;
    std::map<QString, MethodResult> answers;

    FakeHost()
    {
        channel.setMethodCallHandler([this](const channel::MethodCall &call, channel::MethodResultSink result) {
            calls.emplace_back(call.method, call.arguments);
            const auto it = answers.find(call.method);
            const MethodResult r = it == answers.end() ? MethodResult::success(Value()) : it->second;
            if (r.kind == MethodResult::Kind::Success)
                result.success(r.value);
            else if (r.kind == MethodResult::Kind::Error)
                result.error(r.error.code, r.error.message);
            else
                result.notImplemented();
        });
    }
    QStringList methods() const
    {
        QStringList m;
        for (const auto &c : calls)
            m << c.first;
        return m;
    }
};

} // namespace

TEST(NativeRecorder, SendsTheStartMapAndReadsTheStopReply)
{
    FakeHost host;
    NativeRecorder recorder(host.messenger.app());
    await(recorder.start("/w/recordings/a.mp4", true, 2560, 20000000));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].second, Value(ValueMap{{"outputPath", "/w/recordings/a.mp4"},
                                                   {"audioSidecar", true},
                                                   {"maxLongEdge", 2560},
                                                   {"averageBitRate", std::int64_t(20000000)}}));
    host.answers["stop"] = MethodResult::success(ValueMap{{"mp4", "/w/recordings/a.mp4"}, {"durationMs", 1234}});
    EXPECT_EQ(await(recorder.stop()), (RecordingOutput{"/w/recordings/a.mp4", std::nullopt, 1234ms, std::nullopt}));

    host.answers["stop"] = MethodResult::success(Value());
    EXPECT_THROW(await(recorder.stop()), std::logic_error);
    host.answers["pause"] = MethodResult::failure("X", "nope");
    try {
        await(recorder.pause());
        ADD_FAILURE() << "no exception";
    } catch (const channel::PlatformException &e) {
        EXPECT_EQ(e.code(), "X");
        EXPECT_EQ(e.message(), "nope");
    }
}
