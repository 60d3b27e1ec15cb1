// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/recstate.h"
#include "features/shell/application/appmenus.h"
#include "features/shell/application/shellrouter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta::app;
using Screen = ShellRouter::Screen;

// Drives a ShellRouter through its show calls and reads back the screen, the error text and the
// onboarding signal, then checks the menus that buildAppMenus() derives from a recording state.
// The router keeps state between calls, so the order of show calls matters within a test. Here an
// error must replace the splash screen, and a later showLoading() must leave the error screen
// again.
TEST(ShellRouter, LoadingErrorAndData)
{
    ShellRouter r;
    EXPECT_EQ(r.screen(), Screen::splash);
    r.showError("unexpected end of input");
    EXPECT_EQ(r.screen(), Screen::bootError);
    EXPECT_EQ(r.errorText(), "unexpected end of input");
    r.showLoading();
    EXPECT_EQ(r.screen(), Screen::splash);
}

TEST(ShellRouter, RoutingTable)
{
    struct Case {
        bool hasWorkspaces, showOnboarding;
        Screen screen;
        bool pushes;
    } cases[] = {
        { true, true, Screen::presenter, false },
        { true, false, Screen::presenter, false },
        { false, false, Screen::presenter, false }, // the presenter screen's own empty state
        { false, true, Screen::noWorkspacesHome, true },
    };
    for (const auto &c : cases) {
        // A fresh router per row, because a push remembered from one row would swallow the push
        // expected in another. Rows can therefore be added or reordered freely.
        ShellRouter r;
        // The spy counts only signals emitted after it is attached, so it has to exist before
        // showData() runs.
        QSignalSpy push(&r, &ShellRouter::onboardingPushRequested);
        r.showData(c.hasWorkspaces, c.showOnboarding);
        EXPECT_EQ(r.screen(), c.screen) << c.hasWorkspaces << c.showOnboarding;
        EXPECT_EQ(push.count(), c.pushes ? 1 : 0);
    }
}

TEST(ShellRouter, OnboardingOncePerFirstRunStretch)
{
    ShellRouter r;
    QSignalSpy push(&r, &ShellRouter::onboardingPushRequested);
    // The first call pushes and sets onboardingPushed(); the next three find it set and stay
    // silent, so four calls give one signal.
    for (int i = 0; i < 4; ++i)
        r.showData(false, true);
    EXPECT_EQ(push.count(), 1) << "published several times while onboarding is open";
    EXPECT_TRUE(r.onboardingPushed());
    // Having a workspace ends the first-run stretch and clears the remembered push, without
    // emitting anything.
    r.showData(true, false); // a workspace was created
    EXPECT_FALSE(r.onboardingPushed());
    r.showData(false, false); // last workspace deleted; onboarding stays off
    EXPECT_EQ(r.screen(), Screen::presenter);
    EXPECT_EQ(push.count(), 1);
    // The count is cumulative: one push from the loop plus one now, possible only because the flag
    // was cleared in between.
    r.showData(false, true); // back in the first-run state
    EXPECT_EQ(push.count(), 2);
}

TEST(AppMenus, ItemsLabelsAndEnabledPerState)
{
    struct Case {
        RecState state;
        const char *toggle;
        bool newWorkspace, stop;
    } cases[] = {
        { RecState::idle, "Start Recording", true, false },
        { RecState::recording, "Pause Recording", false, true },
        { RecState::paused, "Resume Recording", false, true },
    };
    for (const auto &c : cases) {
        const auto menus = buildAppMenus(c.state);
        // ASSERT stops the test here, since the lines below index menus 0 to 3 and would read out
        // of range on a shorter list.
        ASSERT_EQ(menus.size(), 4u);
        EXPECT_EQ(menus[0].title, "File");
        EXPECT_EQ(menus[1].title, "View");
        EXPECT_EQ(menus[2].title, "Recording");
        EXPECT_EQ(menus[3].title, "Window");
        EXPECT_EQ(menus[0].items[0].label, "New Workspace");
        EXPECT_EQ(menus[0].items[0].shortcut, "Ctrl+N");
        // Adding a workspace is blocked while a recording runs or is paused.
        EXPECT_EQ(menus[0].items[0].enabled, c.newWorkspace);
        EXPECT_EQ(menus[0].items[1].role, MenuItemSpec::Role::quit);
        EXPECT_TRUE(menus[0].items[1].startsGroup);
        EXPECT_EQ(menus[1].items[0].label, "Toggle Sidebar");
        EXPECT_EQ(menus[1].items[0].shortcut, "Ctrl+\\");
        EXPECT_EQ(menus[2].items[0].label, c.toggle);
        EXPECT_EQ(menus[2].items[0].shortcut, "Ctrl+R");
        EXPECT_TRUE(menus[2].items[0].enabled);
        EXPECT_EQ(menus[2].items[1].label, "Stop Recording");
        EXPECT_EQ(menus[2].items[1].shortcut, "Ctrl+.");
        EXPECT_EQ(menus[2].items[1].enabled, c.stop);
        // Toggle and stop, followed by nine slot items.
        ASSERT_EQ(menus[2].items.size(), 11u);
        for (int n = 1; n <= 9; ++n) {
            // Slot n sits at index n + 1, behind toggle and stop: slot 1 at index 2, slot 9 at
            // index 10.
            const auto &item = menus[2].items[std::size_t(n + 1)];
            EXPECT_EQ(item.label, QStringLiteral("Switch to Slot %1").arg(n));
            EXPECT_EQ(item.shortcut, QStringLiteral("Ctrl+%1").arg(n));
            EXPECT_EQ(item.intent, Intent(SwitchToSlotIntent { n }));
            EXPECT_EQ(item.startsGroup, n == 1);
            EXPECT_TRUE(item.enabled);
        }
        ASSERT_EQ(menus[3].items.size(), 3u);
        EXPECT_TRUE(menus[3].items[2].startsGroup);
    }
}

TEST(AppMenus, OnlyQuitAndWindowItemsWithoutALoadedConfiguration)
{
    // The false argument outranks the state: stop is normally enabled while recording, yet here it
    // must be disabled like the other items that carry an intent.
    for (const auto &menu : buildAppMenus(RecState::recording, false))
        for (const auto &item : menu.items)
            EXPECT_EQ(item.enabled, item.role != MenuItemSpec::Role::intent) << item.label.toStdString();
}
