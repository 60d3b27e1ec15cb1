// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/enums.h"
#include "core/config/slot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta::app::sidebar {

/// The state after a cycle step: open → semi-open → hidden → open.
SidebarState nextState(SidebarState state);

/// Width of the sidebar column: 260 open, 72 rail, 6 hidden.
int widthOf(SidebarState state);

/// A tap on the peek tab (or the edge hover): the rail while recording, else the full sidebar.
SidebarState peekTarget(bool recording);

/// Whether the rail hides when the pointer leaves it: only while recording, and only when
/// it was brought out from the peek tab.
bool hidesOnRailLeave(bool recording, bool openedFromPeek);

/// A tile's drag handle is locked while recording for the active slot.
bool tileLocked(bool recording, bool active);

/// The destination index of a drop: the list reports the index before removal, so moving
/// down lands one lower.
int dropIndex(int oldIndex, int newIndexBeforeRemoval);

/// The slot ids in their new order after a drop, or none when the drop changes nothing
/// (same place, out of range, or the active slot while recording).
std::optional<QStringList> reorderedIds(
    const QList<Slot> &slots, int oldIndex, int newIndexBeforeRemoval, bool recording, const QString &activeSlotId);

/// The menu may delete a slot only while the workspace has more than one.
bool canDelete(int slotCount);

/// The type chip's text: "HTML", "URL" or "MD".
QString typeChip(SlotType type);

/// Opacity of the peek tab while recording, t in 0 … 1 over one pulse.
double peekPulseOpacity(double t);

} // namespace orvanta::app::sidebar
