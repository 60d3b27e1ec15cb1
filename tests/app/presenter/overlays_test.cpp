// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter screen's small blocks: size steps, the draggable overlay's placement, the
// error pills' timing on a hand-moved clock and the full-stage toggle without a picture.
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "features/presenter/application/draggableoverlaystate.h"
#include "features/presenter/application/errorpillcontroller.h"
#include "features/presenter/application/webcamfullstage.h"
#include "features/presenter/domain/overlayrules.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta::app;

TEST(OverlayRules, SnapScaleToStep)
{
    const struct {
        double scale;
        double step;
    } cases[] = { { 2.0, 2.0 }, { 1.4, 1.0 }, { 1.5, 1.0 }, { 2.5, 2.0 }, { 2.51, 3.0 }, { 0.2, 1.0 },
        { 9.0, 3.0 } };
    for (const auto &c : cases)
        EXPECT_EQ(presenter::snapScaleToStep(c.scale), c.step) << c.scale;
}

TEST(OverlayRules, ClampAndFirstPosition)
{
    const QSizeF area(1000, 700);
    const QSizeF child(336, 382);
    EXPECT_EQ(presenter::clampOverlayPosition({ -40, 900 }, child, area), QPointF(0, 318));
    // An overlay wider than its area sits at x = 0.
    EXPECT_EQ(presenter::clampOverlayPosition({ 50, 10 }, QSizeF(1200, 100), area), QPointF(0, 10));
    EXPECT_EQ(presenter::firstOverlayPosition(std::nullopt, child, area, 32), QPointF(632, 286));
    EXPECT_EQ(presenter::firstOverlayPosition(QPointF(900, -5), child, area, 32), QPointF(664, 0));
    EXPECT_EQ(presenter::centreKeepingPosition({ 100, 100 }, QSizeF(336, 382), QSizeF(504, 550)), QPointF(16, 16));
}

TEST(DraggableOverlayState, PlacesDragsAndReportsTheClampedPosition)
{
    DraggableOverlayState s;
    s.setMargin(32);
    s.setChildSize({ 336, 382 });
    EXPECT_FALSE(s.placed()) << "no area yet";
    s.setArea({ 1000, 700 });
    ASSERT_TRUE(s.placed());
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(632, 286));

    QSignalSpy ended(&s, &DraggableOverlayState::dragEnded);
    s.beginDrag();
    EXPECT_TRUE(s.dragging());
    s.dragTo(-100, -50);
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(532, 236));
    // Past the right edge: stops at the edge; coming back moves from there at once.
    s.dragTo(400, -50);
    EXPECT_EQ(s.x(), 664);
    s.dragTo(380, -50);
    EXPECT_EQ(s.x(), 644);
    s.endDrag();
    EXPECT_FALSE(s.dragging());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toDouble(), 644);
    EXPECT_EQ(ended[0][1].toDouble(), 236);

    // A cancelled pan reports nothing and keeps the position.
    s.beginDrag();
    s.dragTo(-10, 0);
    s.cancelDrag();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(s.x(), 634);
}

TEST(DraggableOverlayState, SizeChangeKeepsTheCentreThenClamps)
{
    DraggableOverlayState s;
    s.setInitialPosition(QPointF(300, 100));
    s.setChildSize({ 336, 382 });
    s.setArea({ 1000, 700 });
    ASSERT_EQ(QPointF(s.x(), s.y()), QPointF(300, 100));
    // M → L: the centre stays (84 each way) and the box still fits.
    s.setChildSize({ 504, 550 });
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(216, 16));
    // Back to M near the bottom-right: the centre moves in, then the larger L sticks out
    // and is clamped back into the area.
    s.setChildSize({ 336, 382 });
    s.beginDrag();
    s.dragTo(1000, 1000);
    s.endDrag();
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(664, 318));
    s.setChildSize({ 504, 550 });
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(496, 150));
    // A smaller area clamps the placed overlay.
    s.setArea({ 400, 300 });
    EXPECT_EQ(QPointF(s.x(), s.y()), QPointF(0, 0));
}

TEST(ErrorPillController, EachPillGoesEightSecondsAfterItShowsOrWhenClosed)
{
    ManualScheduler clock;
    NoticeQueue queue(clock);
    // Raised while no screen shows pills: it waits for a screen.
    queue.pushErrorPill("Recording failed: disk full");
    clock.advance(20000);
    ASSERT_EQ(queue.pills().size(), 1);

    auto controller = std::make_unique<ErrorPillController>(queue, clock);
    EXPECT_EQ(controller->pills().size(), 1);
    clock.advance(3000);
    // The same message twice makes two pills, each with its own 8 s.
    queue.pushErrorPill("Audio sidecar failed: x — video saved OK");
    queue.pushErrorPill("Audio sidecar failed: x — video saved OK");
    EXPECT_EQ(controller->pills().size(), 3);
    clock.advance(4999);
    EXPECT_EQ(queue.pills().size(), 3);
    clock.advance(1);
    ASSERT_EQ(queue.pills().size(), 2) << "the first pill's 8 s are over";

    // Closing one cancels its timer; the other stays until its own end.
    const quint64 closed = queue.pills().first().id;
    controller->dismiss(closed);
    EXPECT_EQ(queue.pills().size(), 1);
    EXPECT_EQ(controller->timersRunning(), 1);
    clock.advance(2999);
    EXPECT_EQ(queue.pills().size(), 1);
    clock.advance(1);
    EXPECT_TRUE(queue.pills().isEmpty());
    EXPECT_EQ(clock.pending(), 0);

    // A screen that goes takes its timers with it; the next one gives the pill its 8 s.
    queue.pushErrorPill("Recording failed: y");
    controller.reset();
    EXPECT_EQ(clock.pending(), 0);
    clock.advance(10000);
    EXPECT_EQ(queue.pills().size(), 1);
}

TEST(ToggleWebcamFullstageAction, WithoutAPictureOnScreenClearsTheFrameAndToggles)
{
    AppScope scope;
    WebcamFullstageController fullstage(scope);
    LastCameraFrame frame(scope);
    CameraFrameRegistry registry;
    ToggleWebcamFullstageAction action(fullstage, frame, registry);
    QImage old(4, 4, QImage::Format_RGB32);
    old.fill(Qt::red);
    frame.set(old);

    action.run();
    EXPECT_TRUE(fullstage.value());
    EXPECT_FALSE(frame.hasFrame());
    EXPECT_FALSE(action.busy());
    action.run();
    EXPECT_FALSE(fullstage.value());
}
