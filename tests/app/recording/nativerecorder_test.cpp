// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder channel's client against a scripted host.
#include "features/recording/data/nativerecorder.h"
#include "recordingfixtures.h"
#include "support/awaittask.h"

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

TEST(NativeRecorder, SendsTheStartMapAndReadsTheStopReply)
{
    // The host is declared before the recorder built on its messenger, so it is destroyed after
    // it.
    test::ScriptedRecorderHost host;
    NativeRecorder recorder(host.messenger.app());
    test::awaitTask(recorder.start("/w/recordings/a.mp4", true, 2560, 20000000));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].second,
        Value(ValueMap { { "outputPath", "/w/recordings/a.mp4" }, { "audioSidecar", true }, { "maxLongEdge", 2560 },
            { "averageBitRate", std::int64_t(20000000) } }));
    // Only mp4 and durationMs are given, so the other fields must read as std::nullopt and the
    // number 1234 as milliseconds.
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/recordings/a.mp4" }, { "durationMs", 1234 } });
    EXPECT_EQ(test::awaitTask(recorder.stop()),
        (RecordingOutput { "/w/recordings/a.mp4", std::nullopt, 1234ms, std::nullopt, std::nullopt }));

    // The call succeeds but carries no map. That is a broken reply and not a refusal by the host,
    // hence std::logic_error and not a PlatformException.
    host.answers["stop"] = MethodResult::success(Value());
    EXPECT_THROW(test::awaitTask(recorder.stop()), std::logic_error);
    // A failure reply must surface as an exception with its code and message unchanged.
    // ADD_FAILURE covers the path on which pause() returns normally.
    host.answers["pause"] = MethodResult::failure("X", "nope");
    try {
        test::awaitTask(recorder.pause());
        ADD_FAILURE() << "no exception";
    } catch (const channel::PlatformException &e) {
        EXPECT_EQ(e.code(), "X");
        EXPECT_EQ(e.message(), "nope");
    }
}
