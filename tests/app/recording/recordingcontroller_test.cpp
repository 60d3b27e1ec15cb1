// SPDX-License-Identifier: GPL-3.0-or-later
// The recording controller against a scripted host channel, and the control bar's clock.
#include "core/errors/errors.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "core/time/scheduler.h"
#include "features/recording/application/elapsedtimermodel.h"
#include "features/recording/application/recordingcontroller.h"
#include "features/recording/application/recordingelapsedprovider.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recording/data/nativerecorder.h"
#include "recordingfixtures.h"
#include "support/awaittask.h"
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

// Drives the real controller, recorder and notifiers against a host whose answers are scripted.
// Tests can hold replies back to look at the time between a request and its answer.
class RecordingControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace, slot title and storage folder are handed over as callbacks that read the
        // members, so a test can change them after SetUp and the next start sees the new values.
        controller = std::make_unique<RecordingController>(RecordingController::Deps { state, recorder, warning, sheet,
            notices, [this] { return workspace; }, [this] { return slotTitle; },
            // A copy: GCC 12 moves from a member named in co_return.
            [this](Workspace) -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(storage); } });
    }

    // Asks the controller for a transition and lets every queued native call finish.
    void go(void (RecordingController::*op)())
    {
        ((*controller).*op)();
        // Tests that need to see the state before the host has answered call the controller
        // directly and leave this out.
        settle();
    }
    // The first drain delivers what is already queued, the await lets the controller finish its
    // chain of native calls, and the last drain delivers what those calls posted, so notices,
    // sheet and log can be checked.
    void settle()
    {
        test::drainEvents();
        QCoro::Task<> settled = controller->settled();
        test::awaitTask(std::move(settled));
        test::drainEvents();
    }
    // Just the texts, in queue order, so a test can compare the whole list and also notice a pill
    // it did not expect.
    QStringList pills() const
    {
        QStringList texts;
        for (const Notice &n : notices.pills())
            texts << n.text;
        return texts;
    }
    // Text and level have to match in the same record; the same text logged at another level does
    // not count.
    bool logged(const std::string &level, const std::string &text) const
    {
        for (const auto &r : log.matching(text))
            if (r.level == level)
                return true;
        return false;
    }

    // Declared first, so it captures from before the controller exists and is still there while
    // the other members are destroyed.
    test::LogCapture log;
    AppScope scope;
    // No controller test advances this clock, so a notice timed on it does not expire by itself
    // and a vanished pill was removed by the controller.
    ManualScheduler scheduler;
    // Has to come before recorder, which is built on this host's messenger.
    test::ScriptedRecorderHost host;
    NativeRecorder recorder { host.messenger.app() };
    RecordingStateNotifier state { scope };
    RecordingWarningNotifier warning { scope };
    RecoverySheetController sheet { scope };
    NoticeQueue notices { scheduler };
    std::optional<Workspace> workspace = test::workspaceWith(QString("/w"), RecordingQuality::high, true);
    std::optional<QString> slotTitle = QString("Q3 Review!");
    /// What resolving the workspace's storage folder gives.
    std::optional<QString> storage = QString("/w");
    // Declared last, and so destroyed before the notifiers, recorder and queue it refers to.
    std::unique_ptr<RecordingController> controller;
};

} // namespace

// One button drives start, pause and resume, depending on the current state, and stop works from
// paused too. The script passes through each transition and then checks what the host, the sheet
// and the log received.
TEST_F(RecordingControllerTest, StartPauseResumeStopReachTheRecorder)
{
    host.answers["stop"]
        = MethodResult::success(ValueMap { { "mp4", "/w/recordings/x.mp4" }, { "durationMs", 59999 } });
    go(&RecordingController::toggle);
    EXPECT_EQ(state.value(), RecState::recording);
    go(&RecordingController::toggle);
    EXPECT_EQ(state.value(), RecState::paused);
    go(&RecordingController::toggle); // toggling from paused resumes
    go(&RecordingController::toggle);
    go(&RecordingController::stop); // from paused straight to stop
    EXPECT_EQ(state.value(), RecState::idle);
    EXPECT_EQ(host.methods(), QStringList({ "start", "pause", "resume", "pause", "stop" }));
    // A recorded call is a pair of method name and arguments, so second holds what was sent with
    // "start".
    const Value start = host.calls[0].second;
    EXPECT_TRUE(start["outputPath"].toText()->startsWith("/w/recordings/"));
    EXPECT_TRUE(start["outputPath"].toText()->endsWith(".mp4"));
    // These three follow from the fixture's workspace, which has high quality and the audio
    // sidecar switched on.
    EXPECT_EQ(start["audioSidecar"], Value(true));
    EXPECT_EQ(start["maxLongEdge"], Value(2560));
    EXPECT_EQ(start["averageBitRate"], Value(20000000));
    ASSERT_TRUE(sheet.value().has_value());
    // The reply carries no "m4a", so the outcome has none and the log line says "(disabled)". The
    // 59999 ms stay exact in the outcome, while the log cuts them to whole seconds: 59s, not 60s.
    EXPECT_EQ(*sheet.value(),
        RecordingStopOutcome(
            StopOutcomeSuccess { { "/w/recordings/x.mp4", std::nullopt, 59999ms, std::nullopt, std::nullopt } }));
    EXPECT_TRUE(logged("info",
        "[PresenterScreen.recorder] Recording stopped: mp4=/w/recordings/x.mp4 "
        "m4a=(disabled) duration=59s"));
    EXPECT_TRUE(pills().isEmpty());
}

TEST_F(RecordingControllerTest, TheStateFlipsBeforeTheHostAnswersAndCallsRunInRequestOrder)
{
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 1000 } });
    // The four requests are made without running the event loop. The state follows each of them at
    // once, and the native calls are queued behind one another.
    controller->toggle();
    controller->toggle();
    controller->toggle();
    controller->stop();
    // Every request answered at once, before any reply came back.
    EXPECT_EQ(state.value(), RecState::idle);
    // Nothing has reached the host yet, so the idle state above cannot come from an answer.
    EXPECT_TRUE(host.calls.empty());
    settle();
    // Each request was carried out, in order. They were not merged into the final state, although
    // that was idle again.
    EXPECT_EQ(host.methods(), QStringList({ "start", "pause", "resume", "stop" }));
}

TEST_F(RecordingControllerTest, AStopWhileTheStartIsOpeningEndsThatRecording)
{
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 10 } });
    host.holdReplies = true; // the start stays open until released
    controller->toggle();
    // Waits until the host has the start call. Its reply is being held, so the start is now open
    // and unanswered.
    test::waitUntil([&] { return host.calls.size() == 1; }, 30000);
    controller->stop();
    EXPECT_EQ(state.value(), RecState::idle);
    test::drainEvents();
    EXPECT_EQ(host.methods(), QStringList({ "start" })); // the stop waits for the start
    // Switched off before the release, so the stop that follows is answered at once and settle()
    // can finish.
    host.holdReplies = false;
    host.releaseHeld();
    settle();
    EXPECT_EQ(host.methods(), QStringList({ "start", "stop" }));
    ASSERT_TRUE(sheet.value().has_value());
    EXPECT_TRUE(std::holds_alternative<StopOutcomeSuccess>(*sheet.value()));
    // The host did record for a moment, so the stop has to close that recording and report it.
    // Dropping both requests would leave the host recording behind an idle screen.
    EXPECT_FALSE(controller->nativeActive());
}

// The interface already says recording while the host is still writing the previous file. The two
// flags make that wait visible, and both have to clear when the new start is answered.
TEST_F(RecordingControllerTest, AStartBehindAFinishingStopWaitsVisiblyForTheHost)
{
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 10 } });
    go(&RecordingController::toggle);
    EXPECT_FALSE(state.startPending()); // answered
    host.holdReplies = true; // the stop is still finishing
    controller->stop();
    // The second call is the stop. It has reached the host and its reply is held, so the next
    // start has to queue behind it.
    test::waitUntil([&] { return host.calls.size() == 2; }, 30000);
    controller->toggle(); // part two, at once
    EXPECT_EQ(state.value(), RecState::recording);
    EXPECT_TRUE(state.startPending());
    EXPECT_TRUE(state.finishingPrevious());
    host.holdReplies = false;
    host.releaseHeld();
    settle();
    EXPECT_EQ(host.methods(), QStringList({ "start", "stop", "start" }));
    EXPECT_FALSE(state.startPending());
    EXPECT_FALSE(state.finishingPrevious());
    // The stop's late reply belongs to the first recording and must not mark the second one as
    // ended.
    EXPECT_TRUE(controller->nativeActive());
}

TEST_F(RecordingControllerTest, SidecarFailureBecomesWarningPillAndLog)
{
    // A null "m4a" together with a reason means that the sidecar failed. The video is still good,
    // so the outcome stays a success and the failure becomes a warning.
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 3000 },
        { "m4a", Value() }, { "sidecarFailureReason", "no microphone" } });
    go(&RecordingController::toggle);
    go(&RecordingController::stop);
    ASSERT_TRUE(warning.value().has_value());
    EXPECT_EQ(warning.value()->userMessage(), "Audio sidecar failed: no microphone — video saved OK.");
    // The pill has the same text as the warning's message, but without the final full stop.
    EXPECT_EQ(pills(), QStringList({ "Audio sidecar failed: no microphone — video saved OK" }));
    EXPECT_TRUE(logged("warning", "[PresenterScreen.recorder] Audio sidecar failed: no microphone"));
    ASSERT_TRUE(sheet.value().has_value());
    EXPECT_TRUE(std::holds_alternative<StopOutcomeSuccess>(*sheet.value()));
    go(&RecordingController::toggle); // the next start clears the warning
    EXPECT_FALSE(warning.value().has_value());
}

TEST_F(RecordingControllerTest, AFailedStartReturnsToIdleWithAPillAndSkipsWhatWasQueuedBehindIt)
{
    host.answers["start"] = MethodResult::failure("START_FAILED", "Already recording");
    controller->toggle();
    // The state is already recording at this point, so the second toggle asks for a pause. When
    // the start fails there is nothing to pause, and the request must be dropped without reaching
    // the host.
    controller->toggle(); // a pause queued behind the failing start
    settle();
    EXPECT_EQ(state.value(), RecState::idle);
    EXPECT_EQ(host.methods(), QStringList({ "start" }));
    // The log names the transition that was attempted, from idle to recording, although the state
    // has gone back to idle by then.
    EXPECT_TRUE(logged("warning", "Native recorder error (RecState.idle → RecState.recording): Already recording"));
    EXPECT_EQ(pills(), QStringList({ "Recording failed: Already recording" }));
    // No recording was made, so there is nothing for the sheet to show; the pill alone reports the
    // failure.
    EXPECT_FALSE(sheet.value().has_value());
}

TEST_F(RecordingControllerTest, AFailedStopIsShownWithTheCodeWhenThereIsNoMessage)
{
    // The message is empty, so the code takes its place in both the sheet and the pill. Otherwise
    // the user would see "Recording failed: " with nothing after it.
    host.answers["stop"] = MethodResult::failure("STOP_FAILED", "");
    go(&RecordingController::toggle);
    go(&RecordingController::stop);
    EXPECT_EQ(*sheet.value(), RecordingStopOutcome(StopOutcomeFailed { "STOP_FAILED" }));
    EXPECT_EQ(pills(), QStringList({ "Recording failed: STOP_FAILED" }));
}

TEST_F(RecordingControllerTest, AHostDroppingFramesShowsAPillAndTheRecordingGoesOn)
{
    go(&RecordingController::toggle);
    // Sent together with an event of an unknown kind. The exact list of one pill shows that the
    // first was reported and the second ignored.
    host.eventsHandler.send(ValueMap { { "event", "droppingFrames" } });
    host.eventsHandler.send(ValueMap { { "event", "someNewerKind" } });
    test::drainEvents();
    EXPECT_EQ(pills(), QStringList({ "Recording is dropping frames: the computer is too busy" }));
    EXPECT_EQ(state.value(), RecState::recording);
    EXPECT_TRUE(controller->nativeActive());
}

// This notice describes a condition and not a moment, so it has to disappear when the condition
// ends: when sound arrives, when the recording pauses and when it stops.
TEST_F(RecordingControllerTest, ASilentMicrophoneNoticeStaysUntilSoundPauseOrStop)
{
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 10 } });
    const ValueMap silent { { "event", "microphoneSilent" }, { "device", "Built-in Audio" } };
    go(&RecordingController::toggle);
    host.eventsHandler.send(silent);
    test::drainEvents();
    EXPECT_EQ(pills(), QStringList({ "Your microphone seems silent (Built-in Audio)" }));
    host.eventsHandler.send(ValueMap { { "event", "microphoneSound" } });
    test::drainEvents();
    EXPECT_EQ(pills(), QStringList());

    // Raised again so that the pause has a notice to remove.
    host.eventsHandler.send(silent);
    test::drainEvents();
    go(&RecordingController::toggle); // paused
    EXPECT_EQ(pills(), QStringList());
    go(&RecordingController::toggle); // resumed
    host.eventsHandler.send(silent);
    test::drainEvents();
    // The notice can come back after a resume, and this one is then removed by the stop.
    EXPECT_EQ(pills().size(), 1);
    go(&RecordingController::stop);
    EXPECT_EQ(pills(), QStringList());
}

// The host can end a recording without being asked. The controller then has to go idle by itself,
// show the reason and keep the path of the part that was saved.
TEST_F(RecordingControllerTest, ARecordingTheHostEndsByItselfGoesIdleWithThePillAndTheSavedPart)
{
    const ValueMap failed { { "event", "failed" }, { "reason", "No space left on the device" },
        { "path", "/w/recordings/x.mp4" } };
    go(&RecordingController::toggle);
    go(&RecordingController::toggle); // paused when the disk fills up
    host.eventsHandler.send(failed);
    test::drainEvents();
    EXPECT_EQ(state.value(), RecState::idle);
    EXPECT_FALSE(controller->nativeActive());
    EXPECT_EQ(pills(), QStringList({ "Recording failed: No space left on the device" }));
    // The outcome is a failure, but it carries the path, so the sheet can still lead the user to
    // the saved part.
    EXPECT_EQ(*sheet.value(),
        RecordingStopOutcome(StopOutcomeFailed { "No space left on the device", QString("/w/recordings/x.mp4") }));
    go(&RecordingController::stop); // nothing is left to stop
    // The stop reached no host, because the controller already knew that no native recording was
    // active.
    EXPECT_EQ(host.methods(), QStringList({ "start", "pause" }));

    // A stop already on its way when the host ends the recording adds no second report.
    host.answers["stop"] = MethodResult::failure("STOP_FAILED", "Video writer failed to start: No space left on the device");
    go(&RecordingController::toggle);
    host.holdReplies = true;
    controller->stop();
    // The calls so far are start, pause, start and stop, so four means that this stop has arrived
    // and its reply is held.
    test::waitUntil([&] { return host.calls.size() == 4; }, 30000);
    host.eventsHandler.send(failed);
    test::drainEvents();
    host.holdReplies = false;
    host.releaseHeld();
    settle();
    EXPECT_EQ(host.methods(), QStringList({ "start", "pause", "start", "stop" }));
    // One pill for each of the two failed recordings. The late STOP_FAILED reply describes an end
    // that was already reported and adds none.
    EXPECT_EQ(pills().size(), 2);
    EXPECT_EQ(state.value(), RecState::idle);

    // Events of a kind this app does not know change nothing.
    go(&RecordingController::toggle);
    host.eventsHandler.send(ValueMap { { "event", "somethingNew" } });
    test::drainEvents();
    EXPECT_EQ(state.value(), RecState::recording);
}

TEST_F(RecordingControllerTest, ADiskRunningOutIsToldAndTheHostsOwnStopIsReportedOnce)
{
    // The two space events have different texts and neither ends the recording. The first gives
    // the time left, the second says that the disk is almost full.
    go(&RecordingController::toggle);
    host.eventsHandler.send(ValueMap { { "event", "diskSpaceShort" }, { "minutesLeft", 7 } });
    host.eventsHandler.send(ValueMap { { "event", "diskLow" }, { "minutesLeft", 2 } });
    test::drainEvents();
    EXPECT_EQ(pills(),
        QStringList({ "About 7 minutes of space left for this recording",
            "Disk almost full: about 2 minutes of recording left" }));

    // The host stops by itself while the presenter's stop is on its way: one report.
    const ValueMap reply { { "mp4", "/w/recordings/x.mp4" }, { "durationMs", 61'500 }, { "m4a", "/w/recordings/x.m4a" } };
    host.answers["stop"] = MethodResult::success(reply);
    host.holdReplies = true;
    controller->stop();
    test::waitUntil([&] { return host.calls.size() == 2; }, 30000);
    // The "stopped" event carries the same fields as a stop reply, plus the event name and a
    // reason, so both lead to the same output.
    ValueMap stopped = reply;
    stopped["event"] = "stopped";
    stopped["reason"] = "diskAlmostFull";
    host.eventsHandler.send(stopped);
    test::drainEvents();
    EXPECT_EQ(state.value(), RecState::idle);
    EXPECT_FALSE(controller->nativeActive());
    RecordingOutput output;
    output.mp4 = "/w/recordings/x.mp4";
    output.m4a = QString("/w/recordings/x.m4a");
    output.duration = 61'500ms;
    const RecordingStopOutcome expected
        = StopOutcomeSuccess { output, "The disk is almost full, so the recording was stopped." };
    // The event alone fills in the sheet, while the reply to the presenter's own stop is still
    // held.
    EXPECT_EQ(*sheet.value(), expected);
    host.holdReplies = false;
    host.releaseHeld();
    settle();
    // The late reply must not replace the outcome, since it would lose the sentence that tells why
    // the recording stopped.
    EXPECT_EQ(*sheet.value(), expected);
    // Exactly one log line for the two reports of the same end. The 61500 ms are cut to 61 whole
    // seconds.
    EXPECT_EQ(log.matching("Recording stopped: mp4=/w/recordings/x.mp4 m4a=/w/recordings/x.m4a duration=61s").size(), 1u);
    EXPECT_EQ(pills().size(), 2) << "no failure is shown";

    // Without a presenter's stop too, and the next recording starts as usual.
    go(&RecordingController::toggle);
    host.eventsHandler.send(stopped);
    test::drainEvents();
    EXPECT_EQ(state.value(), RecState::idle);
    go(&RecordingController::toggle);
    EXPECT_EQ(state.value(), RecState::recording);
    EXPECT_TRUE(controller->nativeActive());
}

TEST_F(RecordingControllerTest, NoWorkspaceOrNoResolvableFolderStartsNothing)
{
    // The callback now returns no workspace, so there are no settings to record with and the
    // attempt ends before the host is called.
    workspace.reset();
    go(&RecordingController::toggle);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(logged("warning", "No active workspace snapshot — cannot start recording"));
    // Nothing was opened on the host, so the stop has nothing to close there.
    go(&RecordingController::stop);
    EXPECT_EQ(state.value(), RecState::idle);
    // Without a storage folder that resolves and without an output folder nothing can be
    // written: the state returns to idle and the user is told where to fix it.
    workspace = test::workspaceWith(std::nullopt);
    // Resolving the storage folder now gives nothing, and the workspace has no output folder, so
    // there is no place left to write to.
    storage.reset();
    go(&RecordingController::toggle);
    EXPECT_EQ(state.value(), RecState::idle);
    go(&RecordingController::stop);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(logged("warning", "No workspace storage folder bookmark — cannot start recording"));
    EXPECT_EQ(
        pills(), QStringList({ "Recording failed: Output folder not configured. Set it in workspace settings." }));
    // A start that never reached the host has no outcome, so the recovery sheet stays empty.
    EXPECT_FALSE(sheet.value().has_value());
}

// The output folder of the recording policy wins and is used as it is. Otherwise the recording
// goes to a "recordings" folder inside the resolved storage folder: "/w" becomes "/w/recordings/",
// while the output folder "/talks" stays "/talks/".
TEST_F(RecordingControllerTest, RecordingsGoToTheOutputFolderElseToTheStorageFoldersRecordings)
{
    struct Case {
        std::optional<QString> bookmark; // the workspace's chosen storage folder
        std::optional<QString> resolved; // what resolving the storage folder gives
        std::optional<QString> outputFolder; // the recording policy's output folder
        QString expectedFolder;
    };
    const std::vector<Case> cases {
        // The app-managed default folder of a workspace without a chosen one.
        { std::nullopt, QString("/data/orvanta/workspaces/w1"), std::nullopt,
            "/data/orvanta/workspaces/w1/recordings/" },
        { QString("/w"), QString("/w"), std::nullopt, "/w/recordings/" },
        // The path the host resolves wins over the bookmark's cached one.
        { QString("/old"), QString("/moved"), std::nullopt, "/moved/recordings/" },
        { QString("/w"), QString("/w"), QString("/talks"), "/talks/" },
        // An output folder is enough even when the storage folder cannot be resolved.
        { std::nullopt, std::nullopt, QString("/talks"), "/talks/" },
    };
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/x.mp4" }, { "durationMs", 1000 } });
    for (const Case &c : cases) {
        // The recorded calls pile up across the cases. Clearing them makes the first entry this
        // case's own start.
        host.calls.clear();
        Workspace w = test::workspaceWith(c.bookmark);
        // The output folder lies two levels down, in the policy inside the workspace, so both are
        // copied with the one field changed.
        if (c.outputFolder)
            w = w.copyWith({ .recordingPolicy = w.recordingPolicy().copyWith({ .outputFolderBookmark
                                 = SecurityScopedBookmark({ "out", *c.outputFolder, false }) }) });
        workspace = w;
        storage = c.resolved;
        go(&RecordingController::toggle);
        // Brings the controller back to idle; otherwise the next case's toggle would pause instead
        // of starting.
        go(&RecordingController::stop);
        // Stops the test here if nothing was started, because the next line reads the first call.
        ASSERT_FALSE(host.calls.empty()) << c.expectedFolder.toStdString();
        const QString path = *host.calls.front().second["outputPath"].toText();
        EXPECT_TRUE(path.startsWith(c.expectedFolder)) << path.toStdString();
        // What follows the folder is a bare file name, so the recording lies directly in it and
        // not in a further subfolder.
        EXPECT_FALSE(path.mid(c.expectedFolder.size()).contains('/')) << path.toStdString();
    }
}

// Marks go through the same queue as the recorder calls, so their place between start, pause,
// resume and stop is the order of the requests.
TEST_F(RecordingControllerTest, EverySlotShownWhileRecordingOrPausedMarksAChapterInRequestOrder)
{
    using Shown = RecordingController::ShownSlot;
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 9000 },
        { "chapters", "/w/r/x.chapters.vtt" }, { "chapterCount", 3 } });
    // Remembered because the recording has to begin with a chapter for the slot that is already on
    // the screen.
    controller->slotShown(Shown { "s1", "Intro" }); // idle: only remembered
    settle();
    EXPECT_TRUE(host.calls.empty());
    go(&RecordingController::toggle); // the slot shown at the start is the first chapter
    controller->slotShown(Shown { "s2", "Demo" });
    controller->slotShown(Shown { "s2", "Demo" }); // nothing changed
    settle();
    go(&RecordingController::toggle);
    controller->slotShown(Shown { "s3", "Q&A" }); // while paused: the host places it at the resume
    // Showing no slot marks nothing: between "pause" and "resume" the host gets just the chapter
    // for s3.
    controller->slotShown(std::nullopt);
    go(&RecordingController::toggle);
    // A mark depends on id and title together, so a new title for the same slot is a new chapter,
    // while the repeated "Demo" above was not.
    controller->slotShown(Shown { "s3", "Questions" }); // the same slot renamed
    go(&RecordingController::stop);
    // The recording has been stopped, so this slot is just remembered again and "stop" stays the
    // last call.
    controller->slotShown(Shown { "s1", "Intro" });
    settle();
    EXPECT_EQ(host.methods(),
        QStringList({ "start", "chapter", "chapter", "pause", "chapter", "resume", "chapter", "stop" }));
    // The numbers are positions in the host's call list: 0 start, 1 and 2 chapters, 3 pause, 4
    // chapter, 5 resume, 6 chapter, 7 stop.
    const std::vector<std::pair<int, Shown>> marks { { 1, { "s1", "Intro" } }, { 2, { "s2", "Demo" } },
        { 4, { "s3", "Q&A" } }, { 6, { "s3", "Questions" } } };
    for (const auto &[index, slot] : marks) {
        EXPECT_EQ(host.calls[index].second, Value(ValueMap { { "key", slot.id }, { "title", slot.title } }))
            << index;
    }
    ASSERT_TRUE(sheet.value().has_value());
    const auto *success = std::get_if<StopOutcomeSuccess>(&*sheet.value());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->output.chapters, QString("/w/r/x.chapters.vtt"));
    // The count is taken from the host's reply. It is 3 here although four marks were sent, so the
    // app does not count them itself.
    EXPECT_EQ(success->output.chapterCount, 3);
}

TEST_F(RecordingControllerTest, AHostWithoutChaptersRecordsOnWithoutThem)
{
    // Chapters are an extra. A host that does not know the method must not fail the recording or
    // bother the user, so the refusal goes to the log alone.
    host.answers["chapter"] = MethodResult::notImplemented();
    host.answers["stop"] = MethodResult::success(ValueMap { { "mp4", "/w/r/x.mp4" }, { "durationMs", 10 } });
    controller->slotShown(RecordingController::ShownSlot { "s1", "Intro" });
    go(&RecordingController::toggle);
    controller->slotShown(RecordingController::ShownSlot { "s2", "Demo" });
    go(&RecordingController::stop);
    // The second slot is still sent after the first mark was refused, and the stop behind it is
    // carried out as usual.
    EXPECT_EQ(host.methods(), QStringList({ "start", "chapter", "chapter", "stop" }));
    EXPECT_EQ(state.value(), RecState::idle);
    EXPECT_TRUE(pills().isEmpty());
    EXPECT_TRUE(logged("warning", "Chapter mark failed: No implementation found for method chapter"));
    const auto *success = std::get_if<StopOutcomeSuccess>(&*sheet.value());
    ASSERT_TRUE(success);
    // A stop reply without chapter fields gives a count of 0 and no chapter file.
    EXPECT_EQ(success->output.chapterCount, 0);
    EXPECT_EQ(success->output.chapters, std::nullopt);
}

TEST(RecordingControllerScope, StopRepliesReachTheAppWithoutAnyScreen)
{
    // The controller is a scope object: nothing of a presenter screen exists here.
    test::LogCapture log;
    AppScope scope;
    test::ScriptedRecorderHost host;
    // Both overrides come before the first get() below, so the objects that the scope builds use
    // the scripted host and the manual clock.
    scope.override<NativeRecorder>(std::make_unique<NativeRecorder>(host.messenger.app()));
    scope.override<Scheduler>(std::make_unique<ManualScheduler>());
    host.answers["stop"] = MethodResult::success(ValueMap {
        { "mp4", "/w/r/x.mp4" }, { "durationMs", 2000 }, { "m4a", Value() }, { "sidecarFailureReason", "disk full" } });
    // The recorder and the stores come from the scope here, where other code can find them too.
    // The slot title is empty, which must not keep a recording from starting.
    RecordingController controller(
        RecordingController::Deps { scope.get<RecordingStateNotifier>(), scope.get<NativeRecorder>(),
            scope.get<RecordingWarningNotifier>(), scope.get<RecoverySheetController>(), scope.get<NoticeQueue>(),
            [] { return test::workspaceWith(QString("/w")); }, [] { return std::optional<QString>(); },
            [](Workspace) -> QCoro::Task<std::optional<QString>> { co_return QString("/w"); } });
    // Both requests are made before the event loop runs, so start and stop are handled one after
    // the other while the test settles.
    controller.toggle();
    controller.stop();
    test::drainEvents();
    QCoro::Task<> settled = controller.settled();
    test::awaitTask(std::move(settled));
    test::drainEvents();
    EXPECT_TRUE(scope.get<RecoverySheetController>().value().has_value());
    // The single pill is the sidecar failure from the stop reply; the recording itself is logged
    // as saved.
    EXPECT_EQ(scope.get<NoticeQueue>().pills().size(), 1);
    EXPECT_FALSE(log.matching("Recording stopped: mp4=/w/r/x.mp4").empty());
}

namespace {

/// The clock's pieces on a manual clock and scheduler.
class RecordingElapsed : public ::testing::Test {
protected:
    // The time moves before the scheduler fires. In the opposite order a tick would still read the
    // old time, and the clock would lag one step behind.
    void advance(int ms)
    {
        now += ms;
        scheduler.advance(ms);
    }
    AppScope scope;
    ManualScheduler scheduler;
    // Starts away from zero, so a provider that published the time itself instead of the
    // difference would fail at once.
    qint64 now = 1'000'000;
    RecordingStateNotifier state { scope };
    // Takes the time from the callback and its ticks from the scheduler; advance() keeps the two
    // in step.
    RecordingElapsedProvider elapsed { state, scheduler, [this] { return now; } };
    ElapsedTimerModel timer { state, elapsed };
};

} // namespace

// The clock shows the length of the current stretch, not of the whole recording. A pause ends the
// stretch, and a resume begins a new one at zero.
TEST_F(RecordingElapsed, CountsEachStretchFromZeroAndShowsZeroWhilePaused)
{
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
    // Paused and idle differ here: paused has no value, idle has a value of 0 ms. The timer shows
    // both as 00:00.
    EXPECT_EQ(elapsed.value(), std::nullopt); // nothing published while paused
    EXPECT_EQ(timer.text(), "00:00");
    advance(5000);
    EXPECT_EQ(timer.text(), "00:00");
    // No tick is left waiting during the pause, so a paused recording does not keep waking the
    // application.
    EXPECT_EQ(scheduler.pending(), 0);

    state.start(); // resuming counts from zero again
    EXPECT_EQ(timer.text(), "00:00");
    advance(1000);
    EXPECT_EQ(timer.text(), "00:01");
    // One second has already passed, and the loop adds 61 × 60 + 2 = 3662, which makes 3663
    // seconds in all.
    for (int i = 0; i < 61 * 60 + 2; ++i) // hours are not shown: 1 h 01 min 03 s reads 01:03
        advance(1000);
    EXPECT_EQ(timer.text(), "01:03");

    state.stop();
    EXPECT_EQ(elapsed.value(), 0ms);
    EXPECT_EQ(timer.text(), "00:00");
    EXPECT_FALSE(timer.active());
    // Stopping cancels the next tick as well, so nothing goes on counting after the end.
    EXPECT_EQ(scheduler.pending(), 0);
}

TEST_F(RecordingElapsed, AStartCountsFromTheHostsAnswer)
{
    state.start();
    // The state is already recording, but the host has not answered yet. The timer is active and
    // shows a word in place of a time.
    state.setStartPending(true, true);
    EXPECT_EQ(timer.text(), "Starting…");
    EXPECT_TRUE(timer.active());
    advance(1000);
    advance(1000);
    // Two seconds have passed without changing the text, because this wait is not recorded time.
    EXPECT_EQ(timer.text(), "Starting…");
    state.setStartPending(false);
    // The answer sets the start of the count. The two seconds of waiting are left out, so the
    // display begins at 00:00 and not at 00:02.
    EXPECT_EQ(timer.text(), "00:00");
    advance(1000);
    EXPECT_EQ(timer.text(), "00:01");
}
