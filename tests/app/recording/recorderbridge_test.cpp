// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder bridge against a scripted host channel, and the control bar's clock.
#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "core/time/scheduler.h"
#include "features/recording/application/recorderbridge.h"
#include "features/recording/application/recordingelapsed.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recording/application/recordingstatenotifier.h"
#include "features/recording/data/nativerecorder.h"
#include "recordingfixtures.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace std::chrono_literals;
using channel::MethodResult;
using channel::Value;
using channel::ValueMap;

namespace {

// Runs the bridge and the recorder client against a scripted host. Tests change the notifier's
// state, the bridge turns each change into a host call, and the results are read back from the
// warning, the sheet, the pills and the log. The bridge is declared last, so it is destroyed
// before the objects it was built with.
class RecorderBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambdas read the fixture's members when they are called, so a test can replace the
        // workspace after SetUp and the next start sees the new one.
        bridge = std::make_unique<RecorderBridge>(
            RecorderBridge::Deps { state, recorder, warning, sheet, [this] { return workspace; },
                [this] { return slotTitle; }, [this](const QString &pill) { pills << pill; } });
    }

    // Changes the state and lets the bridge's run reach the host and finish.
    void go(void (RecordingStateNotifier::*op)())
    {
        // The count is taken before the change, so an earlier call cannot satisfy the wait. A
        // change that sends nothing would use up the whole timeout, so such tests call the
        // notifier directly and drain the events.
        const std::size_t before = host.calls.size();
        (state.*op)();
        test::waitUntil([&] { return host.calls.size() > before; }, 2000);
        // The host has seen the call at this point, but its reply still has to travel back through
        // the event loop before the stores are updated.
        test::drainEvents();
    }
    bool logged(const std::string &level, const std::string &text) const
    {
        // Both the text and the level must fit the same record; a matching text at another level
        // does not count.
        for (const auto &r : log.matching(text))
            if (r.level == level)
                return true;
        return false;
    }

    test::LogCapture log;
    AppScope scope;
    test::ScriptedRecorderHost host;
    NativeRecorder recorder { host.messenger.app() };
    RecordingStateNotifier state { scope };
    RecordingWarningNotifier warning { scope };
    RecoverySheetController sheet { scope };
    // With this workspace the start call is expected to carry audioSidecar true, maxLongEdge 2560
    // and averageBitRate 20000000.
    std::optional<Workspace> workspace = test::workspaceWith(QString("/w"), RecordingQuality::high, true);
    std::optional<QString> slotTitle = QString("Q3 Review!");
    QStringList pills;
    std::unique_ptr<RecorderBridge> bridge;
};

} // namespace

TEST_F(RecorderBridgeTest, StartPauseResumeStopReachTheRecorder)
{
    // The scripted answer has to be in place before the stop is requested, because the host
    // replies from this table.
    host.answers["stop"]
        = MethodResult::success(ValueMap { { "mp4", "/w/recordings/x.mp4" }, { "durationMs", 59999 } });
    go(&RecordingStateNotifier::start);
    go(&RecordingStateNotifier::pause);
    go(&RecordingStateNotifier::start); // toggling from paused resumes
    go(&RecordingStateNotifier::pause);
    go(&RecordingStateNotifier::stop); // from paused straight to stop
    EXPECT_EQ(host.methods(), QStringList({ "start", "pause", "resume", "pause", "stop" }));
    const Value start = host.calls[0].second;
    // Only the folder and the extension are compared, since the name between them may depend on
    // the current time.
    EXPECT_TRUE(start["outputPath"].toText()->startsWith("/w/recordings/"));
    EXPECT_TRUE(start["outputPath"].toText()->endsWith(".mp4"));
    EXPECT_EQ(start["audioSidecar"], Value(true));
    EXPECT_EQ(start["maxLongEdge"], Value(2560));
    EXPECT_EQ(start["averageBitRate"], Value(20000000));
    ASSERT_TRUE(sheet.value().has_value());
    EXPECT_EQ(*sheet.value(),
        RecordingStopOutcome(StopOutcomeSuccess { { "/w/recordings/x.mp4", std::nullopt, 59999ms, std::nullopt } }));
    // The reply has no m4a entry, which is logged as (disabled), and 59999 ms is logged as 59s:
    // the seconds are cut, not rounded.
    EXPECT_TRUE(logged("info",
        "[PresenterScreen.recorder] Recording stopped: mp4=/w/recordings/x.mp4 "
        "m4a=(disabled) duration=59s"));
    EXPECT_TRUE(pills.isEmpty());
}

TEST_F(RecorderBridgeTest, SidecarFailureBecomesWarningPillAndLog)
{
    // A null m4a together with a reason means that the sidecar failed while the video was kept.
    // The outcome therefore stays a success, and the failure is told through the warning, the pill
    // and the log.
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 3000 },
        { "m4a", Value() }, { "sidecarFailureReason", "no microphone" } });
    go(&RecordingStateNotifier::start);
    go(&RecordingStateNotifier::stop);
    ASSERT_TRUE(warning.value().has_value());
    EXPECT_EQ(warning.value()->userMessage(), "Audio sidecar failed: no microphone — video saved OK.");
    EXPECT_EQ(pills, QStringList({ "Audio sidecar failed: no microphone — video saved OK" }));
    EXPECT_TRUE(logged("warning", "[PresenterScreen.recorder] Audio sidecar failed: no microphone"));
    ASSERT_TRUE(sheet.value().has_value());
    EXPECT_TRUE(std::holds_alternative<StopOutcomeSuccess>(*sheet.value()));
    go(&RecordingStateNotifier::start); // the next start clears the warning
    EXPECT_FALSE(warning.value().has_value());
}

TEST_F(RecorderBridgeTest, CodedErrorsAreLoggedAndAFailedStopIsShown)
{
    // A refused start is only logged here: the state stays at recording, and neither the sheet nor
    // a pill appears. Because the state is still recording, the later stop is a real change and
    // reaches the host.
    host.answers["start"] = MethodResult::failure("START_FAILED", "Already recording");
    host.answers["stop"] = MethodResult::failure("STOP_FAILED", "");
    go(&RecordingStateNotifier::start);
    EXPECT_EQ(state.value(), RecState::recording); // not rolled back
    EXPECT_TRUE(logged("warning", "Native recorder error (RecState.idle → RecState.recording): Already recording"));
    EXPECT_FALSE(sheet.value().has_value());
    EXPECT_TRUE(pills.isEmpty());
    go(&RecordingStateNotifier::stop);
    // Without a message the code stands in for it.
    EXPECT_EQ(*sheet.value(), RecordingStopOutcome(StopOutcomeFailed { "STOP_FAILED" }));
    EXPECT_EQ(pills, QStringList({ "Recording failed: STOP_FAILED" }));
}

TEST_F(RecorderBridgeTest, NoWorkspaceOrNoStorageFolderStartsNothing)
{
    workspace.reset();
    // The notifier is called directly because go() would wait for a host call that this start must
    // not make.
    state.start();
    test::drainEvents();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(logged("warning", "No active workspace snapshot — cannot start recording"));
    // The refused start left the state at recording, so this stop is still sent. It remains the
    // only call after the second refused start below.
    go(&RecordingStateNotifier::stop);
    workspace = test::workspaceWith(std::nullopt);
    state.start();
    test::drainEvents();
    EXPECT_EQ(host.methods(), QStringList({ "stop" }));
    EXPECT_TRUE(logged("warning", "No workspace storage folder bookmark — cannot start recording"));
}

TEST(RecordingElapsed, CountsEachStretchFromZeroAndShowsZeroWhilePaused)
{
    AppScope scope;
    ManualScheduler scheduler;
    // The clock starts at a value other than zero, so the test fails if the elapsed time is the
    // raw clock reading and not the difference from the start.
    qint64 now = 1'000'000;
    RecordingStateNotifier state(scope);
    RecordingElapsedProvider elapsed(state, scheduler, [&] { return now; });
    ElapsedTimerModel timer(state, elapsed);
    auto advance = [&](int ms) {
        // The clock moves before the scheduler runs its due ticks; in the other order each tick
        // would read the old time and lag one step behind.
        now += ms;
        scheduler.advance(ms);
    };
    EXPECT_EQ(elapsed.value(), 0ms);
    EXPECT_EQ(timer.text(), "00:00");
    EXPECT_FALSE(timer.active());

    state.start();
    EXPECT_EQ(elapsed.value(), 0ms);
    advance(1000);
    advance(1000);
    EXPECT_EQ(elapsed.value(), 2000ms);
    EXPECT_EQ(timer.text(), "00:02");
    EXPECT_TRUE(timer.active());

    state.pause();
    EXPECT_EQ(elapsed.value(), std::nullopt); // nothing published while paused
    EXPECT_EQ(timer.text(), "00:00");
    advance(5000);
    EXPECT_EQ(timer.text(), "00:00");
    // Pausing must also cancel the tick, not just hide its result.
    EXPECT_EQ(scheduler.pending(), 0);

    state.start(); // resuming counts from zero again
    EXPECT_EQ(timer.text(), "00:00");
    advance(1000);
    EXPECT_EQ(timer.text(), "00:01");
    // One second has already been counted, so 3662 more make 3663 s.
    for (int i = 0; i < 61 * 60 + 2; ++i) // hours are not shown: 1 h 01 min 03 s reads 01:03
        advance(1000);
    EXPECT_EQ(timer.text(), "01:03");

    state.stop();
    // Idle publishes a real zero, unlike the paused state, which publishes no value.
    EXPECT_EQ(elapsed.value(), 0ms);
    EXPECT_EQ(timer.text(), "00:00");
    EXPECT_FALSE(timer.active());
    EXPECT_EQ(scheduler.pending(), 0);
}
