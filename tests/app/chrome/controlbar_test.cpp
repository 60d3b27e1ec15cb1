// SPDX-License-Identifier: GPL-3.0-or-later
// The control bar's content per state, and the drawer on a real window: edge hover,
// buttons dispatching the recording actions, the stop button's kept space, ghosting.
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "core/time/scheduler.h"
#include "features/chrome/application/chromedrawernotifier.h"
#include "features/chrome/domain/controlbarcontent.h"
#include "support/eventloop.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvanta;
using namespace orvanta::app;
using namespace orvanta::app::chrome;

// Checks the control bar at two levels. The first test compares content functions with expected
// icon, tooltip and colour names; the others load a small QML stage into a window, send mouse
// events and read back item properties. The fixture makes its scope current before creating the
// QML, so the items on screen, the notifiers the tests hold and the manual clock share one state.
// Delays move only with that clock, while slides and fades run in real time and have to be waited
// for.
TEST(ControlBarContent, EachButtonFollowsTheStateAndFlags)
{
    struct Row {
        ControlButtonContent actual, expected;
    };
    // The second recording row passes true as an extra flag, which changes only the tooltip: icon
    // and colour stay those of the pause button.
    const Row rows[] = {
        { recordButtonContent(RecState::idle, "Ctrl+R"),
            { "fiber_manual_record", "Start recording (Ctrl+R)", "recording" } },
        { recordButtonContent(RecState::recording, "Ctrl+R"), { "pause", "Pause (Ctrl+R)", "primary" } },
        { recordButtonContent(RecState::recording, "Ctrl+R", true),
            { "pause", "Finishing the previous recording…", "primary" } },
        { recordButtonContent(RecState::paused, "Ctrl+R"), { "play_arrow", "Resume (Ctrl+R)", "primary" } },
        { *stopButtonContent(RecState::recording, "Ctrl+."), { "stop", "Stop (Ctrl+.)", "recording" } },
        { *stopButtonContent(RecState::paused, "Ctrl+."), { "stop", "Stop (Ctrl+.)", "recording" } },
        { webcamButtonContent(true), { "videocam", "Hide webcam", "primary" } },
        { webcamButtonContent(false), { "videocam_off", "Show webcam", "onSurfaceVariant" } },
        { microphoneButtonContent(false), { "mic", "Mute microphone", "primary" } },
        { microphoneButtonContent(true), { "mic_off", "Unmute microphone", "onSurfaceVariant" } },
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.expected.tooltip.toStdString();
    // The stop content is an optional, empty when idle; the rows above dereference it only for
    // recording and paused.
    EXPECT_EQ(stopButtonContent(RecState::idle, "Ctrl+."), std::nullopt);
}

namespace {

// The webcam and microphone flags live on the stage, feed the model and are flipped by the
// drawer's signals, so a click comes back as a changed tooltip.
const char *kStage = R"(
import QtQuick
import Orvanta.App

Rectangle {
    id: stage
    width: 900; height: 600
    color: Theme.tokens.surface
    property alias controls: model
    property bool webcamShown: true
    property bool micMuted: false
    ControlBarModel { id: model; webcamShown: stage.webcamShown; microphoneMuted: stage.micMuted }
    ChromeEdgeHoverZone { anchors.fill: parent }
    ChromePeekTab {
        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
        recording: model.recording
    }
    ChromeDrawer {
        anchors.right: parent.right; anchors.top: parent.top; anchors.bottom: parent.bottom
        controls: model
        captionLanguageLabel: "EN"
        onToggleWebcam: webcamShown = !webcamShown
        onToggleMicrophone: micMuted = !micMuted
    }
}
)";

// Members are destroyed in reverse order, so the view and its QML items go before the scope whose
// notifiers they use.
struct DrawerOnScreen : ::testing::Test {
    void SetUp() override
    {
        AppScope::setCurrent(&scope);
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent component(view.engine());
        component.setData(kStage, QUrl(QStringLiteral("stage.qml")));
        root = qobject_cast<QQuickItem *>(component.create());
        // A QML error leaves root null; the assertion prints it and stops before the window is
        // given its content.
        ASSERT_TRUE(root) << component.errorString().toStdString();
        view.setContent(QUrl(), nullptr, root);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { AppScope::setCurrent(nullptr); }
    // Searches the whole tree below root by objectName; a miss records a non-fatal failure with
    // the name and returns null.
    QQuickItem *item(const char *name) const
    {
        auto *found = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QPoint centreOf(QQuickItem *target) const
    {
        // Mouse events take window positions, so the item's local centre is mapped to the scene
        // and rounded to whole pixels.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void moveTo(QPoint p)
    {
        QTest::mouseMove(&view, p);
        test::drainEvents();
    }
    QString tooltipOf(const char *name) const
    {
        return item(name)->property("content").toMap().value("tooltip").toString();
    }
    // Waits for the slide or the fade to arrive (animations run on the window's frames).
    bool settlesAt(const std::function<double()> &value, double target)
    {
        // The tolerance absorbs rounding at the end of an animation, and the limit keeps a stuck
        // one from hanging the test.
        return test::waitUntil([&] { return std::abs(value() - target) < 1e-6; }, 5000);
    }

    AppScope scope;
    ManualScheduler &clock = scope.override<Scheduler>(std::make_unique<ManualScheduler>());
    ChromeDrawerNotifier &drawer = scope.get<ChromeDrawerNotifier>();
    RecordingStateNotifier &recording = scope.get<RecordingStateNotifier>();
    QQuickView view; // owns root
    QQuickItem *root = nullptr;
};

} // namespace

TEST_F(DrawerOnScreen, EdgeHoverOpensAndButtonsDriveTheRecordingState)
{
    QQuickItem *panel = item("chromeDrawerPanel");
    QQuickItem *peek = item("chromePeekTab");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(peek->isVisible());

    // Starting in the middle makes the next move an entry: on a 900-wide stage the strip begins at
    // x = 860, and 880 lies inside it.
    moveTo({ 450, 300 });
    moveTo({ 880, 100 }); // into the 40-wide strip
    clock.advance(149);
    EXPECT_FALSE(drawer.isOpen());
    clock.advance(1);
    ASSERT_TRUE(drawer.isOpen());
    EXPECT_FALSE(peek->isVisible());
    // The panel has to be at rest before the clicks below, because centreOf uses an item's
    // position at that moment.
    EXPECT_TRUE(settlesAt([&] { return panel->x(); }, 0.0)) << panel->x();

    // Idle: the stop button's place is kept empty, so nothing moves when it appears.
    QQuickItem *stopSlot = item("stopSlot");
    EXPECT_EQ(stopSlot->size(), QSizeF(48, 48));
    EXPECT_FALSE(item("stopButton")->isVisible());
    const qreal captionY = item("captionButton")->y();
    EXPECT_EQ(tooltipOf("recordButton"), "Start recording (Ctrl+R)");

    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("recordButton")));
    test::drainEvents();
    EXPECT_EQ(recording.value(), RecState::recording);
    EXPECT_TRUE(drawer.isPinned());
    EXPECT_TRUE(item("stopButton")->isVisible());
    EXPECT_EQ(item("captionButton")->y(), captionY);
    EXPECT_EQ(tooltipOf("recordButton"), "Pause (Ctrl+R)");
    EXPECT_EQ(tooltipOf("stopButton"), "Stop (Ctrl+.)");
    view.grabWindow().save(QStringLiteral(ORVANTA_TEST_OUTPUT_DIR "/drawer-recording.png"));

    // These clicks flip the stage's own flags, and the tooltips follow once the model has passed
    // the new values on.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("webcamButton")));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("microphoneButton")));
    test::drainEvents();
    EXPECT_EQ(tooltipOf("webcamButton"), "Show webcam");
    EXPECT_EQ(tooltipOf("microphoneButton"), "Unmute microphone");

    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("stopButton")));
    test::drainEvents();
    EXPECT_EQ(recording.value(), RecState::idle);
    EXPECT_FALSE(item("stopButton")->isVisible());
}

TEST_F(DrawerOnScreen, WhileRecordingTheDrawerGhostsUnlessHoveredAndClosesAfterThePin)
{
    drawer.openOnHover();
    QQuickItem *panel = item("chromeDrawerPanel");
    ASSERT_TRUE(settlesAt([&] { return panel->x(); }, 0.0));
    QQuickItem *ghost = item("chromeDrawerGhost");
    EXPECT_DOUBLE_EQ(ghost->opacity(), 1.0); // idle: always opaque

    moveTo(centreOf(item("recordButton")));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("recordButton")));
    test::drainEvents();
    ASSERT_EQ(recording.value(), RecState::recording);
    test::drainEvents();
    EXPECT_DOUBLE_EQ(ghost->opacity(), 1.0); // hovered

    moveTo({ 300, 300 }); // off the drawer: it ghosts, and the pin holds it out
    EXPECT_TRUE(settlesAt([&] { return ghost->opacity(); }, 0.1)) << ghost->opacity();
    EXPECT_TRUE(drawer.isOpen());
    // The pin ends at 1500 ms and the usual close delay of 150 ms follows, 1650 in all. Real time
    // spent waiting for the fade does not shorten either.
    clock.advance(1500);
    EXPECT_TRUE(drawer.isOpen());
    clock.advance(150);
    EXPECT_FALSE(drawer.isOpen());
    // The notifier is closed at once, but the panel stays visible until its slide has finished, so
    // this needs a real wait.
    EXPECT_TRUE(test::waitUntil([&] { return !panel->isVisible(); }, 5000));
    EXPECT_TRUE(item("chromePeekTab")->isVisible());
    view.grabWindow().save(QStringLiteral(ORVANTA_TEST_OUTPUT_DIR "/drawer-closed-recording.png"));
}
