// SPDX-License-Identifier: GPL-3.0-or-later
// The sidebar's pure rules and texts.
#include "features/sidebar/domain/sidebarrules.h"
#include "features/sidebar/domain/sidebartexts.h"

#include <gtest/gtest.h>

using namespace orvanta::app;
using namespace orvanta::app::sidebar;

namespace {

// Supplies slots a, b and c, titled A, B and C, as the starting order for the reorder cases, whose
// results are then readable as lists of letters. The tests around it call free functions that turn
// plain values into states, widths, orders and texts, so they need no widget or scope.
QList<Slot> threeSlots()
{
    QList<Slot> out;
    for (const char *id : { "a", "b", "c" })
        out.append(Slot({ .id = id, .title = QString(id).toUpper() }));
    return out;
}

} // namespace

TEST(SidebarRules, CycleAndWidths)
{
    EXPECT_EQ(nextState(SidebarState::open), SidebarState::semiOpen);
    EXPECT_EQ(nextState(SidebarState::semiOpen), SidebarState::hidden);
    EXPECT_EQ(nextState(SidebarState::hidden), SidebarState::open);
    EXPECT_EQ(widthOf(SidebarState::open), 260);
    EXPECT_EQ(widthOf(SidebarState::semiOpen), 72);
    EXPECT_EQ(widthOf(SidebarState::hidden), 6);
    EXPECT_EQ(peekTarget(true), SidebarState::semiOpen);
    EXPECT_EQ(peekTarget(false), SidebarState::open);
    // Both conditions must hold; either one alone keeps the sidebar in place.
    EXPECT_TRUE(hidesOnRailLeave(true, true));
    EXPECT_FALSE(hidesOnRailLeave(true, false));
    EXPECT_FALSE(hidesOnRailLeave(false, true));
}

TEST(SidebarRules, DropsReorderDownAndUp)
{
    struct Case {
        const char *what;
        // Gaps are numbered in the list before removal: 0 is above a, 3 is below c. Moving a from
        // index 0 to gap 2 takes it out first, so it lands at index 1 and gives b, a, c.
        int from, gap;
        bool recording;
        QString active;
        // No value means the drop changes nothing or is refused, so a caller need not compare
        // orders to find out.
        std::optional<QStringList> ids;
    } cases[] = {
        { "down one: the gap after b, counted before removal", 0, 2, false, "a", QStringList { "b", "a", "c" } },
        { "down to the end", 0, 3, false, "a", QStringList { "b", "c", "a" } },
        { "up to the top", 2, 0, false, "a", QStringList { "c", "a", "b" } },
        { "up one", 2, 1, false, "a", QStringList { "a", "c", "b" } },
        { "dropped on its own gap above", 1, 1, false, "a", std::nullopt },
        { "dropped on its own gap below", 1, 2, false, "a", std::nullopt },
        { "active slot while recording", 0, 3, true, "a", std::nullopt },
        { "another slot while recording", 1, 3, true, "a", QStringList { "a", "c", "b" } },
        { "active slot when not recording", 0, 3, false, "a", QStringList { "b", "c", "a" } },
        { "index out of range", 5, 0, false, "a", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(reorderedIds(threeSlots(), c.from, c.gap, c.recording, c.active), c.ids) << c.what;
    // A gap below the dragged item shrinks by one once the item is removed, so 2 becomes 1; a gap
    // above it stays as it is.
    EXPECT_EQ(dropIndex(0, 2), 1);
    EXPECT_EQ(dropIndex(2, 0), 0);
}

TEST(SidebarRules, LocksDeletesAndChips)
{
    EXPECT_TRUE(tileLocked(true, true));
    EXPECT_FALSE(tileLocked(true, false));
    EXPECT_FALSE(tileLocked(false, true));
    EXPECT_FALSE(canDelete(0));
    // At least two slots are needed, so that a deletion always leaves one.
    EXPECT_FALSE(canDelete(1));
    EXPECT_TRUE(canDelete(2));
    EXPECT_EQ(typeChip(SlotType::html), "HTML");
    EXPECT_EQ(typeChip(SlotType::url), "URL");
    EXPECT_EQ(typeChip(SlotType::markdown), "MD");
}

TEST(SidebarRules, PeekPulseStaysInItsBand)
{
    // The pulse swings 0.175 around 0.675: a quarter of the way through it peaks at 0.85, and at
    // three quarters it bottoms out at 0.5.
    EXPECT_DOUBLE_EQ(peekPulseOpacity(0.0), 0.675);
    EXPECT_DOUBLE_EQ(peekPulseOpacity(0.25), 0.85);
    EXPECT_DOUBLE_EQ(peekPulseOpacity(0.75), 0.5);
    // Samples one whole period, both ends included. These bounds have no rounding tolerance,
    // unlike the comparisons above.
    for (int i = 0; i <= 100; ++i) {
        const double o = peekPulseOpacity(i / 100.0);
        EXPECT_GE(o, 0.5);
        EXPECT_LE(o, 0.85);
    }
}

TEST(SidebarTexts, QuotedTexts)
{
    EXPECT_EQ(texts::slotsHeader(3), "SLOTS · 3");
    // An empty name falls back to a generic word, so the header is not left blank.
    EXPECT_EQ(texts::workspaceName(""), "Workspace");
    EXPECT_EQ(texts::workspaceName("Acme"), "Acme");
    EXPECT_EQ(texts::emptyNote(), "No documents yet.\nTap + to add one.");
    EXPECT_EQ(texts::expandSidebar("Ctrl+\\"), "Expand sidebar (Ctrl+\\)");
    EXPECT_EQ(texts::lastSlotTooltip(), "Can't delete the last slot. Add another first.");
    EXPECT_EQ(texts::deleteQuestion("Intro"), "\"Intro\" appeared in a recent recording. Delete anyway?");
    EXPECT_EQ(texts::privacy(), "on-device · window-only · offline");
}
