// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/application/nametypeconfirmation.h"

namespace orvanta::app {

// Stores the inputs of the delete confirmation and emits the one shared changed signal only when a
// value differs, so canDelete is read again after either the name or the typed text changes.
void NameTypeConfirmation::setWorkspaceName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT changed();
}

void NameTypeConfirmation::setLastWorkspace(bool last)
{
    if (m_last == last)
        return;
    m_last = last;
    Q_EMIT changed();
}

void NameTypeConfirmation::setTyped(const QString &typed)
{
    if (m_typed == typed)
        return;
    m_typed = typed;
    Q_EMIT changed();
}

} // namespace orvanta::app
