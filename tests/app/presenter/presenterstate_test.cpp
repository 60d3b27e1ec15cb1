// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter screen's state against the real configuration store and a fake host on
// the webcam control channel.
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "countingtargets.h"
#include "features/captions/application/captioncontroller.h"
#include "features/captions/application/documenttextfeed.h"
#include "features/presenter/application/presenterscreenstate.h"
#include "features/presenter/data/webcamcontrolchannel.h"
#include "features/presenter/domain/webcamplacementrules.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/methodchannel.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

// Positional shorthand, so a table row such as placement(10, 21, 2.0) reads as dx 10, dy 21, scale
// 2.
WebcamPlacement placement(double dx, double dy, double scale)
{
    return WebcamPlacement({ .dx = dx, .dy = dy, .scale = scale });
}

} // namespace

// These are pure rules, checked without a scope or a host. With no workspace the placement is (0,
// 0, 2.0), and that exact triple has no position of its own: the lookup gives nullopt and the
// corner has to be worked out from the stage size.
TEST(WebcamPlacementRules, DefaultPlacementStartsBottomRight)
{
    EXPECT_EQ(presenter::shownPlacement(nullptr), placement(0, 0, 2.0));
    EXPECT_EQ(presenter::initialOverlayPosition(placement(0, 0, 2.0)), std::nullopt);
    // Only the size changed to S: the stored (0, 0, 1.0) starts at the top-left corner.
    EXPECT_EQ(presenter::initialOverlayPosition(placement(0, 0, 1.0)), QPointF(0, 0));
    EXPECT_EQ(presenter::initialOverlayPosition(placement(12.5, 40, 2.0)), QPointF(12.5, 40));
    // Both sides grow by 168 per scale step, but the height carries a fixed 46 on top: 168 + 46 =
    // 214 at scale 1 and 336 + 46 = 382 at scale 2.
    EXPECT_EQ(presenter::overlayBox(2.0), QSizeF(336, 382));
    EXPECT_EQ(presenter::overlayBox(1.0), QSizeF(168, 214));
    // 1000 × 700 stage, scale 2: 1000 − 32 − 336, 700 − 32 − 382.
    EXPECT_EQ(presenter::bottomRightOverlayPosition(QSizeF(1000, 700), 2.0), QPointF(632, 286));

    // A workspace's own placement is passed through unchanged, here with three values that all
    // differ from the default.
    const Workspace w({ .id = "w", .name = "Acme", .webcamPlacement = placement(5, 6, 3.0) });
    EXPECT_EQ(presenter::shownPlacement(&w), placement(5, 6, 3.0));
}

// The save target is the workspace to write, or nullopt when there is nothing to write. The rows
// change one value at a time, so a comparison that forgot dx, dy or scale would fail in its own
// row. Going back to the default is a change like the others.
TEST(WebcamPlacementRules, SaveDecisionTable)
{
    // The table rows point at this object and compare against its placement of (10, 20, 2.0), so
    // it has to outlive the loop.
    const Workspace stored({ .id = "w", .name = "Acme", .webcamPlacement = placement(10, 20, 2.0) });
    struct Case {
        const char *what;
        const Workspace *active;
        WebcamPlacement next;
        bool saves;
    } cases[] = {
        { "no active workspace", nullptr, placement(1, 2, 2.0), false },
        { "same in all three values", &stored, placement(10, 20, 2.0), false },
        { "dx moved", &stored, placement(11, 20, 2.0), true },
        { "dy moved", &stored, placement(10, 21, 2.0), true },
        { "scale changed", &stored, placement(10, 20, 1.0), true },
        { "back to the default", &stored, placement(0, 0, 2.0), true },
    };
    for (const Case &c : cases) {
        const auto target = presenter::placementSaveTarget(c.active, c.next);
        EXPECT_EQ(target.has_value(), c.saves) << c.what;
        // Rows that must not save have no target to look into, so the content checks run just for
        // those that returned one.
        if (target) {
            EXPECT_EQ(target->webcamPlacement(), c.next) << c.what;
            // Putting the old placement back must give a workspace equal to the stored one. A
            // target that had also changed the name or the id would fail here.
            EXPECT_EQ(target->copyWith({ .webcamPlacement = stored.webcamPlacement() }), stored)
                << c.what << ": nothing but the placement changes";
        }
    }
}

namespace {

/// The host's end of the webcam control channel: records calls, answers null, and sends
/// "cameraReady" when told.
class FakeWebcamHost {
public:
    explicit FakeWebcamHost(channel::Endpoint &host)
        : m_channel(host, channel::names::webcamControl)
    {
        // The handler captures this, so it is tied to the lifetime of this object and the
        // destructor has to take it off the channel again.
        m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &r) {
            calls.append(call.method);
            r.success();
        });
    }
    // An empty handler unregisters the one above, so a call that comes later cannot reach a
    // destroyed recorder.
    ~FakeWebcamHost() { m_channel.setMethodCallHandler({}); }

    /// Sends a call to the application and returns its answer once it arrives.
    channel::MethodResult send(const QString &method)
    {
        std::optional<channel::MethodResult> reply;
        m_channel.invokeMethod(method, {}, [&](channel::MethodResult r) { reply = std::move(r); });
        // The answer comes through the event loop, so the loop is run until the callback has
        // filled reply. On a timeout the expectation fails, and the caller still gets a failure
        // result it can examine.
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        return reply.value_or(channel::MethodResult::failure("timeout", "no reply"));
    }

    // Method names in order of arrival, kept for the whole test. Tests compare the full list, so
    // an unexpected extra call fails as well as a missing one.
    QStringList calls;

private:
    channel::MethodChannel m_channel;
};

// Joins a real scope on a temporary data folder to a fake host through an in-process messenger.
// The screen state is not built in SetUp: a test calls mount() when it wants the screen, so it can
// prepare shared state before the screen exists.
class ScreenState : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        // Set before the scope is created, so that the stores opened through it find their data
        // folder inside the temporary directory and not in the user's own.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        // The scope owns the counting fake and targets just points to it, so the pointer is good
        // until scope.reset().
        targets = &scope->override<ActionTargets>(std::make_unique<orvanta::test::CountingTargets>());
        // The configuration loads asynchronously. The helpers below dereference its data, so no
        // test may start before the loading is over.
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
    }
    void TearDown() override
    {
        // The screen state was built on the scope and has to go before it. The environment
        // variable is removed last, when nothing of the scope is left to read it.
        state.reset();
        scope.reset();
        qunsetenv("XDG_DATA_HOME");
    }
    // A second call replaces the screen, so a reference returned earlier is valid until then or
    // until state is reset.
    PresenterScreenState &mount()
    {
        state = std::make_unique<PresenterScreenState>(*scope);
        return *state;
    }
    // Creating a workspace does not make it the active one, hence the second step. The returned
    // value is the workspace as it was created; read later changes from the configuration, as
    // storedPlacement() does.
    Workspace activeWorkspace(const QString &name)
    {
        Workspace w = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create(name, std::nullopt, "slate"));
        orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        return w;
    }
    // Reads the placement back from the published configuration and not from the screen, so it
    // proves that a save arrived. Call it after activeWorkspace(), because the active id is
    // dereferenced. An id that is not in the list throws.
    WebcamPlacement storedPlacement()
    {
        const AppConfig &config = *scope->get<AppConfigNotifier>().state().data();
        for (const Workspace &w : config.workspaces())
            if (w.id() == *config.activeWorkspaceId())
                return w.webcamPlacement();
        throw std::runtime_error("no active workspace");
    }

    QTemporaryDir data;
    // Declared before host, which opens its channel on the messenger and unregisters its handler
    // there when destroyed. Members are destroyed in reverse order, so the messenger is still
    // alive at that point.
    channel::Messenger messenger;
    FakeWebcamHost host { messenger.host() };
    std::unique_ptr<AppScope> scope;
    orvanta::test::CountingTargets *targets = nullptr;
    std::unique_ptr<PresenterScreenState> state;
};

} // namespace

TEST_F(ScreenState, StartsWithTheWebcamShownAndTheMicrophoneOn)
{
    auto &s = mount();
    EXPECT_TRUE(s.webcamShown());
    EXPECT_FALSE(s.microphoneMuted());
    EXPECT_FALSE(s.captionsOn());
    EXPECT_EQ(s.captionLanguageLabel(), "EN");
    EXPECT_EQ(s.recordingState(), "idle");
    // A camera call would travel through the event loop. Without this drain the empty list below
    // would prove nothing.
    drainEvents();
    EXPECT_TRUE(host.calls.isEmpty()) << "the preview starts its camera by itself";
}

TEST_F(ScreenState, CaptionsTurnedOnSendTheDocumentsTextToTheRecogniser)
{
    auto &s = mount();
    // The feed is a scope object that exists apart from the screen. Mounting the screen leaves it
    // inactive; the captions toggle is what switches it on.
    const DocumentTextFeed &feed = scope->get<DocumentTextFeed>();
    EXPECT_FALSE(feed.active());
    s.captions()->toggle();
    EXPECT_TRUE(feed.active()) << "the screen's captions follow the documents";
}

// Hiding and showing are not symmetric. Hiding takes effect at once and tells the host afterwards,
// while showing just asks the host to start the camera and leaves the flag alone until
// "cameraReady" arrives.
TEST_F(ScreenState, HidingStopsTheCameraAndShowingWaitsForCameraReady)
{
    auto &s = mount();
    // Counts real changes of visibility: 1 after hiding, still 1 after asking to show, 2 after
    // "cameraReady".
    QSignalSpy shown(&s, &PresenterScreenState::webcamShownChanged);

    s.toggleWebcam();
    EXPECT_FALSE(s.webcamShown()) << "hidden at once";
    ASSERT_TRUE(waitUntil([&] { return host.calls == QStringList { "stopCamera" }; }));

    s.toggleWebcam();
    ASSERT_TRUE(waitUntil([&] { return host.calls == (QStringList { "stopCamera", "startCamera" }); }));
    // Gives a premature show the chance to happen before the flag is checked.
    drainEvents();
    EXPECT_FALSE(s.webcamShown()) << "stays hidden until the camera delivers frames";
    EXPECT_EQ(shown.count(), 1);

    // A call the screen does not know is answered with null and changes nothing.
    const channel::MethodResult other = host.send("somethingElse");
    EXPECT_TRUE(other.ok());
    EXPECT_TRUE(other.value.isNull());
    EXPECT_FALSE(s.webcamShown());

    const channel::MethodResult ready = host.send("cameraReady");
    EXPECT_TRUE(ready.ok());
    EXPECT_TRUE(ready.value.isNull());
    EXPECT_TRUE(s.webcamShown());
    EXPECT_EQ(shown.count(), 2);

    // Ready again while shown: nothing changes.
    EXPECT_TRUE(host.send("cameraReady").ok());
    EXPECT_TRUE(s.webcamShown());
    EXPECT_EQ(shown.count(), 2);
    // Neither the unknown call nor the repeated "cameraReady" made the screen send anything back
    // to the host.
    EXPECT_EQ(host.calls, (QStringList { "stopCamera", "startCamera" }));
}

TEST_F(ScreenState, CameraReadyAfterDisposalChangesNothing)
{
    mount().toggleWebcam();
    // Waits until "stopCamera" has arrived, so the screen is disposed of with no call of its own
    // still on the way.
    ASSERT_TRUE(waitUntil([&] { return host.calls.size() == 1; }));
    state.reset();
    // The handler is gone with the screen: the host hears "not implemented".
    EXPECT_EQ(host.send("cameraReady").kind, channel::MethodResult::Kind::NotImplemented);

    // A new screen installs its own handler; the old one going does not remove it.
    auto first = std::make_unique<PresenterScreenState>(*scope);
    // Built while the first screen is still alive, so its handler replaces the first one's on the
    // same channel. If the first screen's destruction cleared the channel without a check,
    // "cameraReady" would no longer be answered below.
    auto second = std::make_unique<PresenterScreenState>(*scope);
    first.reset();
    // The first toggle hides the webcam and the second asks for it again, which leaves the screen
    // hidden and waiting for the camera.
    second->toggleWebcam();
    second->toggleWebcam();
    EXPECT_FALSE(second->webcamShown());
    EXPECT_TRUE(host.send("cameraReady").ok());
    EXPECT_TRUE(second->webcamShown());
}

TEST_F(ScreenState, MicrophoneFlagFlips)
{
    auto &s = mount();
    s.toggleMicrophone();
    EXPECT_TRUE(s.microphoneMuted());
    s.toggleMicrophone();
    EXPECT_FALSE(s.microphoneMuted());
}

// The event loop is not run between the clicks and the checks, so the intents have to change the
// shared recording state synchronously.
TEST_F(ScreenState, RecordingButtonsDispatchTheIntentsAndHideSettings)
{
    auto &s = mount();
    auto &recording = scope->get<RecordingStateNotifier>();
    QSignalSpy changed(&s, &PresenterScreenState::recordingStateChanged);
    EXPECT_TRUE(s.settingsAvailable());

    s.toggleRecording();
    EXPECT_EQ(recording.value(), RecState::recording);
    EXPECT_EQ(s.recordingState(), "recording");
    EXPECT_FALSE(s.settingsAvailable());
    // Called although settings are unavailable: the count of 0 shows that the method itself
    // refuses, whatever the button looks like.
    s.openSettings();
    EXPECT_EQ(targets->settingsOpened, 0) << "inert while recording";
    s.cycleSidebar();
    EXPECT_EQ(targets->sidebarCycles, 1) << "the sidebar button still works";

    s.toggleRecording();
    EXPECT_EQ(s.recordingState(), "paused");
    EXPECT_FALSE(s.settingsAvailable());
    s.stopRecording();
    EXPECT_EQ(s.recordingState(), "idle");
    EXPECT_TRUE(s.settingsAvailable());
    s.openSettings();
    EXPECT_EQ(targets->settingsOpened, 1);
    // One signal for each transition: idle to recording, recording to paused, paused to idle. The
    // settings and sidebar calls add none.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ScreenState, PlacementIsSavedOnlyWhenItChanges)
{
    auto &s = mount();
    // Without a workspace the default is shown and nothing is saved.
    EXPECT_TRUE(s.webcamStartsBottomRight());
    // The task completes normally with nothing to write to, and it does not create or activate a
    // workspace on the way.
    orvanta::test::awaitTask(s.savePlacement(placement(5, 5, 2.0)));
    EXPECT_FALSE(scope->get<AppConfigNotifier>().state().data()->activeWorkspaceId().has_value());

    activeWorkspace("Acme");
    EXPECT_EQ(storedPlacement(), placement(0, 0, 2.0));
    EXPECT_TRUE(s.webcamStartsBottomRight());
    // The stored (0, 0, 2.0) has no position of its own, so the start is worked out from the stage
    // size passed in.
    EXPECT_EQ(s.webcamStartPosition(1000, 700), QPointF(632, 286));

    // Attached after the workspace was created and activated, so the signals of that setup are not
    // counted.
    QSignalSpy saves(&scope->get<AppConfigNotifier>(), &AppConfigNotifier::stateChanged);
    orvanta::test::awaitTask(s.savePlacement(placement(0, 0, 2.0)));
    EXPECT_EQ(saves.count(), 0) << "equal in all three values";

    s.saveWebcamScale(1.0); // only the size: S
    // The scale save is not awaited, so the configuration is polled until the new value is
    // published.
    ASSERT_TRUE(waitUntil([&] { return storedPlacement() == placement(0, 0, 1.0); }));
    EXPECT_FALSE(s.webcamStartsBottomRight()) << "the next start is the top-left corner";
    // (0, 0, 1.0) is no longer the default triple, so its zeros now count as a real position.
    EXPECT_EQ(s.webcamStartPosition(1000, 700), QPointF(0, 0));

    s.saveWebcamPosition(120, 80);
    // The position save keeps the size stored just before: the scale is still 1.0 and has not gone
    // back to the default 2.0.
    ASSERT_TRUE(waitUntil([&] { return storedPlacement() == placement(120, 80, 1.0); }));
    EXPECT_DOUBLE_EQ(s.webcamDx(), 120);
    EXPECT_DOUBLE_EQ(s.webcamScale(), 1.0);
}

// Two writers touch different fields of one workspace. A save that wrote back a whole workspace
// taken when it was called would undo the sidebar change queued ahead of it; both survive when the
// placement is applied to what is stored at its turn.
TEST_F(ScreenState, APlacementSaveKeepsAChangeThatLandedMeanwhile)
{
    auto &s = mount();
    const Workspace w = activeWorkspace("Acme");
    // Both changes are queued before either is published.
    std::function<Workspace(const Workspace &)> hide
        = [](const Workspace &stored) { return stored.copyWith({ .sidebarState = SidebarState::hidden }); };
    // QCoro tasks start running when they are called, so both changes are under way before the
    // first one is awaited.
    QCoro::Task<Workspace> hiding = scope->get<WorkspaceRepo>().update(w.id(), std::move(hide));
    QCoro::Task<> placing = s.savePlacement(placement(40, 30, 2.0));
    orvanta::test::awaitTask(std::move(hiding));
    orvanta::test::awaitTask(std::move(placing));
    const AppConfig &config = *scope->get<AppConfigNotifier>().state().data();
    EXPECT_EQ(config.workspaces().first().sidebarState(), SidebarState::hidden);
    EXPECT_EQ(storedPlacement(), placement(40, 30, 2.0));
}

// The sheet follows the controller's outcome in both directions. A change from none to an outcome
// requests it, and clearing the outcome closes it, whichever side does the clearing.
TEST_F(ScreenState, RecoverySheetOpensWhenAnOutcomeArrivesAndClearsOnClose)
{
    auto &controller = scope->get<RecoverySheetController>();
    // An outcome already set before the screen exists does not open the sheet.
    controller.set(StopOutcomeFailed { "earlier" });
    auto &s = mount();
    QSignalSpy requested(&s, &PresenterScreenState::recoverySheetRequested);
    EXPECT_FALSE(s.recoverySheetOpen());
    controller.set(StopOutcomeFailed { "still earlier" });
    EXPECT_EQ(requested.count(), 0) << "only none -> outcome opens it";

    controller.clear();
    RecordingOutput output;
    output.mp4 = "/tmp/rec/acme.mp4";
    controller.set(StopOutcomeSuccess { output });
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(s.recoverySheetOpen());
    // What the sheet shows is the sheet's own model (tests/app/recordings).

    s.recoverySheetClosed();
    // Closing the sheet also clears the controller. Without that, the next outcome would replace
    // an old one and the sheet would not open again.
    EXPECT_FALSE(s.recoverySheetOpen());
    EXPECT_FALSE(controller.value().has_value());

    controller.set(StopOutcomeFailed { "Disk full" });
    EXPECT_EQ(requested.count(), 2);
    EXPECT_TRUE(s.recoverySheetOpen());
    // Cleared by someone else: the sheet goes.
    controller.clear();
    EXPECT_FALSE(s.recoverySheetOpen());
}
