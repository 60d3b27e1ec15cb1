// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/navigation/rootnavigator.h"

#include "core/state/appscope.h"

#include <QJSEngine>

namespace orvanta::app {

// Holds the attached page stack and relays push requests as a signal, refusing them while no stack
// is alive.
void RootNavigator::attach(QQuickItem *stack)
{
    m_stack = stack;
    if (stack)
        connect(stack, &QObject::destroyed, this, &RootNavigator::existsChanged);
    Q_EMIT existsChanged();
}

int RootNavigator::depth() const
{
    return m_stack ? m_stack->property("depth").toInt() : 0;
}

bool RootNavigator::push(const QUrl &page)
{
    if (!exists())
        return false;
    Q_EMIT pushRequested(page);
    return true;
}

} // namespace orvanta::app
