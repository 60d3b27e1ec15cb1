// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app::sidebar {

/// Every text the sidebar shows, in one place.
namespace texts {
QString workspaceCaption(); ///< "Workspace"
QString workspaceName(const QString &name); ///< the name, "Workspace" when empty
QString slotsHeader(int count); ///< "SLOTS · " + count
QString addSlot(); ///< "Add slot"
QString emptyNote(); ///< the note of an empty list
QString expandSidebar(const QString &shortcutGlyph); ///< "Expand sidebar (" + glyph + ")"
QString hideSidebar(); ///< "Hide sidebar"
QString moreActions(); ///< "More actions"
QString edit();
QString duplicate();
QString deleteItem();
QString lastSlotTooltip(); ///< why Delete is disabled
QString deleteTitle(); ///< "Delete slot?"
QString deleteQuestion(const QString &slotTitle);
QString cancel();
QString privacy(); ///< "on-device · window-only · offline"
QString showSidebar(); ///< accessible name of the peek tab
} // namespace texts

} // namespace orvanta::app::sidebar
