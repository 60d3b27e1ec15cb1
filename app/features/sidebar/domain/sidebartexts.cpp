// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/domain/sidebartexts.h"

namespace orvanta::app::sidebar::texts {

// Builds the sidebar's wording through free functions that keep no state, so they can be called in
// any order. Fixed labels come back as literals, while the others insert a name, a count or a
// shortcut into a pattern. The workspace name falls back on the caption, so both show the same
// word.
QString workspaceCaption()
{
    return QStringLiteral("Workspace");
}
QString workspaceName(const QString &name)
{
    // isEmpty() is true for a null QString too, so null and "" both give "Workspace"; a name made
    // of spaces is kept.
    return name.isEmpty() ? workspaceCaption() : name;
}
QString slotsHeader(int count)
{
    return QStringLiteral("SLOTS · %1").arg(count);
}
QString addSlot()
{
    return QStringLiteral("Add slot");
}
QString emptyNote()
{
    return QStringLiteral("No documents yet.\nTap + to add one.");
}
QString expandSidebar(const QString &shortcutGlyph)
{
    return QStringLiteral("Expand sidebar (%1)").arg(shortcutGlyph);
}
QString hideSidebar()
{
    return QStringLiteral("Hide sidebar");
}
QString moreActions()
{
    return QStringLiteral("More actions");
}
QString edit()
{
    return QStringLiteral("Edit");
}
QString duplicate()
{
    return QStringLiteral("Duplicate");
}
QString deleteItem()
{
    return QStringLiteral("Delete");
}
QString lastSlotTooltip()
{
    return QStringLiteral("Can't delete the last slot. Add another first.");
}
QString deleteTitle()
{
    return QStringLiteral("Delete slot?");
}
QString deleteQuestion(const QString &slotTitle)
{
    // The title goes in unchanged: Intro gives "Intro" appeared in a recent recording. Delete
    // anyway?
    return QLatin1Char('"') + slotTitle + QStringLiteral("\" appeared in a recent recording. Delete anyway?");
}
QString cancel()
{
    return QStringLiteral("Cancel");
}
QString privacy()
{
    return QStringLiteral("on-device · window-only · offline");
}
QString showSidebar()
{
    return QStringLiteral("Show sidebar");
}

} // namespace orvanta::app::sidebar::texts
