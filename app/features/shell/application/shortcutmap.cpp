// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/shortcutmap.h"

#include "core/state/appscope.h"
#include "features/shell/application/orvantaapp.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"

#include <QJSEngine>

namespace orvanta::app {

// Builds the window's key bindings once from allShortcuts() and turns a pressed index back into an
// intent. The index is the only link between the two, so that list must keep the same order on
// each call.
ShortcutMap::ShortcutMap(AppScope &scope)
    : m_actions(scope.get<ShortcutActions>())
    , m_shell(scope.get<OrvantaApp>())
{
    for (const auto &d : allShortcuts())
        m_bindings.append(
            QVariantMap { { QStringLiteral("sequence"), d.keySequence().toString(QKeySequence::PortableText) },
                { QStringLiteral("glyph"), d.keystrokeGlyph() }, { QStringLiteral("label"), d.label },
                { QStringLiteral("description"), d.description } });
}

void ShortcutMap::activate(int index)
{
    const auto all = allShortcuts();
    // An index outside the list is ignored, for example 15 when there are 15 shortcuts.
    if (index < 0 || index >= int(all.size()) || !m_shell.commandsAvailable())
        return;
    m_actions.dispatch(all[std::size_t(index)].intent);
}

} // namespace orvanta::app
