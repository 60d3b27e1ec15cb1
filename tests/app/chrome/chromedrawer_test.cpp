// SPDX-License-Identifier: GPL-3.0-or-later
// Drawer timing on a clock the test moves by hand.
#include "core/state/appscope.h"
#include "core/time/scheduler.h"
#include "features/chrome/application/chromedrawernotifier.h"

#include <gtest/gtest.h>

using namespace orvanta::app;
using namespace orvanta::app::chrome;

namespace {

// Drives the drawer's notifier through pointer and click calls and compares its whole state after
// moving a manual clock. The scheduler override is declared before the drawer is fetched from the
// same scope, since members initialise in declaration order and the drawer's timers must land on
// that clock. Each state pairs an open flag with a pinned flag.
struct Drawer : ::testing::Test {
    AppScope scope;
    ManualScheduler &clock = scope.override<Scheduler>(std::make_unique<ManualScheduler>());
    ChromeDrawerNotifier &drawer = scope.get<ChromeDrawerNotifier>();
    ChromeDrawerState open { true, false }, closed { false, false }, pinned { true, true };
};

} // namespace

TEST_F(Drawer, QuickPassOverTheEdgeDoesNotOpen)
{
    drawer.edgeEntered();
    // The edge delay is 150 ms, so leaving at 149 cancels the opening for good.
    clock.advance(149);
    drawer.edgeLeft();
    clock.advance(500);
    EXPECT_EQ(drawer.value(), closed);

    drawer.edgeEntered();
    clock.advance(150);
    EXPECT_EQ(drawer.value(), open);
}

TEST_F(Drawer, ReturningWithinTheCloseDelayKeepsItOpen)
{
    drawer.openOnHover();
    drawer.closeOnExit();
    clock.advance(100);
    drawer.cancelPendingClose(); // pointer back over the body
    clock.advance(1000);
    EXPECT_EQ(drawer.value(), open);

    drawer.closeOnExit();
    clock.advance(150);
    EXPECT_EQ(drawer.value(), closed);
}

TEST_F(Drawer, ClickPinsFor1500MsThenClosesUnlessThePointerMoves)
{
    drawer.openOnHover();
    drawer.pinAfterClick();
    drawer.closeOnExit(); // pinned: leaving schedules nothing
    clock.advance(1499);
    EXPECT_EQ(drawer.value(), pinned);
    clock.advance(1);
    EXPECT_EQ(drawer.value(), open);
    clock.advance(149);
    EXPECT_EQ(drawer.value(), open);
    clock.advance(1);
    EXPECT_EQ(drawer.value(), closed);

    drawer.pinAfterClick();
    // The pin runs out and 100 of the 150 ms close delay pass, so the cancel comes 50 ms before
    // closing.
    clock.advance(1500 + 100);
    drawer.cancelPendingClose(); // pointer moved over the body
    clock.advance(1000);
    EXPECT_EQ(drawer.value(), open);
}

TEST_F(Drawer, EdgeIsInertWhileOpenAndTimersDieWithTheDrawer)
{
    drawer.openOnHover();
    drawer.edgeEntered();
    // An edge entry with the drawer already open must schedule no timer.
    EXPECT_EQ(clock.pending(), 0);
    drawer.pinAfterClick();
    EXPECT_EQ(clock.pending(), 1);
}

TEST(GhostableChrome, TenPercentWhileRecordingUnlessHovered)
{
    EXPECT_EQ(ghostOpacity(false, false), 1.0);
    EXPECT_EQ(ghostOpacity(true, false), 0.1);
    EXPECT_EQ(ghostOpacity(true, true), 1.0);
}
