// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/domain/sidebarrules.h"

#include <QtMath>

#include <algorithm>

namespace orvanta::app::sidebar {

// Holds the sidebar's rules as functions without state or side effects. The callers pass in what
// matters, such as whether a recording runs, and act on the result. The drop rules build on each
// other: reorderedIds uses dropIndex for the target and tileLocked for the veto.
SidebarState nextState(SidebarState state)
{
    switch (state) {
    case SidebarState::open:
        return SidebarState::semiOpen;
    case SidebarState::semiOpen:
        return SidebarState::hidden;
    case SidebarState::hidden:
        break;
    }
    return SidebarState::open;
}

int widthOf(SidebarState state)
{
    switch (state) {
    case SidebarState::open:
        return 260;
    case SidebarState::semiOpen:
        return 72;
    case SidebarState::hidden:
        break;
    }
    return 6;
}

SidebarState peekTarget(bool recording)
{
    return recording ? SidebarState::semiOpen : SidebarState::open;
}

bool hidesOnRailLeave(bool recording, bool openedFromPeek)
{
    return recording && openedFromPeek;
}

bool tileLocked(bool recording, bool active)
{
    return recording && active;
}

int dropIndex(int oldIndex, int newIndexBeforeRemoval)
{
    // From index 1, gap 3 becomes 2, while gaps 1 and 2 both give 1, the tile's own place.
    return newIndexBeforeRemoval > oldIndex ? newIndexBeforeRemoval - 1 : newIndexBeforeRemoval;
}

std::optional<QStringList> reorderedIds(
    const QList<Slot> &slots, int oldIndex, int newIndexBeforeRemoval, bool recording, const QString &activeSlotId)
{
    const int to = dropIndex(oldIndex, newIndexBeforeRemoval);
    if (oldIndex < 0 || oldIndex >= slots.size() || to < 0 || to >= slots.size() || to == oldIndex)
        return std::nullopt;
    // Only the active tile is held; others may still move past it.
    if (tileLocked(recording, slots.at(oldIndex).id() == activeSlotId))
        return std::nullopt;
    QList<Slot> moved = slots;
    // Taking the tile out first makes the list match dropIndex's result; the highest target then
    // appends.
    const Slot slot = moved.takeAt(oldIndex);
    moved.insert(to, slot);
    QStringList ids;
    for (const Slot &s : moved)
        ids.append(s.id());
    return ids;
}

bool canDelete(int slotCount)
{
    return slotCount > 1;
}

QString typeChip(SlotType type)
{
    switch (type) {
    case SlotType::html:
        return QStringLiteral("HTML");
    case SlotType::url:
        return QStringLiteral("URL");
    case SlotType::markdown:
        break;
    }
    return QStringLiteral("MD");
}

double peekPulseOpacity(double t)
{
    // The sine term spans 0 to 0.35, giving 0.675 at t = 0, 0.85 at 0.25 and 0.5 at 0.75; the
    // clamp absorbs rounding.
    return std::clamp((std::sin(2 * M_PI * t) + 1) * 0.175 + 0.5, 0.5, 0.85);
}

} // namespace orvanta::app::sidebar
