// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/sidebartextsobject.h"

#include "features/shortcuts/domain/shortcutdescriptor.h"
#include "features/sidebar/domain/sidebartexts.h"

namespace orvanta::app::sidebar {

// Hands the sidebar's wording to QML, keeping no state of its own. The plain getters forward to
// the texts namespace, while expandSidebar first looks up the key combination in the shortcut
// table and railButtonName builds its text from the arguments.
QString SidebarTextsObject::workspaceCaption() const
{
    return texts::workspaceCaption();
}
QString SidebarTextsObject::addSlot() const
{
    return texts::addSlot();
}
QString SidebarTextsObject::emptyNote() const
{
    return texts::emptyNote();
}
QString SidebarTextsObject::expandSidebar() const
{
    // The tooltip takes its keys from the command table, so a changed binding shows up here too.
    // The first entry with the cycle intent wins.
    for (const ShortcutDescriptor &d : allShortcuts())
        if (std::holds_alternative<CycleSidebarIntent>(d.intent))
            return texts::expandSidebar(d.keystrokeGlyph());
    return texts::expandSidebar({});
}
QString SidebarTextsObject::hideSidebar() const
{
    return texts::hideSidebar();
}
QString SidebarTextsObject::moreActions() const
{
    return texts::moreActions();
}
QString SidebarTextsObject::edit() const
{
    return texts::edit();
}
QString SidebarTextsObject::duplicate() const
{
    return texts::duplicate();
}
QString SidebarTextsObject::deleteItem() const
{
    return texts::deleteItem();
}
QString SidebarTextsObject::lastSlotTooltip() const
{
    return texts::lastSlotTooltip();
}
QString SidebarTextsObject::cancel() const
{
    return texts::cancel();
}
QString SidebarTextsObject::privacy() const
{
    return texts::privacy();
}
QString SidebarTextsObject::showSidebar() const
{
    return texts::showSidebar();
}
QString SidebarTextsObject::railButtonName(int number, const QString &title)
{
    // The title goes in last, so a marker inside it stays as typed: 3 and "Plan %1" give "Slot 3:
    // Plan %1".
    return QStringLiteral("Slot %1: %2").arg(number).arg(title);
}

} // namespace orvanta::app::sidebar
