// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/appscope.h"

namespace orvanta::app {

namespace {
// Tracks the one current scope for the whole process and takes a scope's objects down newest
// first.
AppScope *g_current = nullptr;
}

AppScope::AppScope(QObject *parent)
    : QObject(parent)
{
}

AppScope::~AppScope()
{
    if (g_current == this)
        g_current = nullptr;
    // Dropping the map first leaves m_order holding the scope's last references, so each pop_back
    // can destroy an object before those it depends on.
    m_entries.clear();
    while (!m_order.empty())
        m_order.pop_back();
}

AppScope &AppScope::require()
{
    AppScope *scope = current();
    if (!scope)
        qFatal("An element that needs the application's scope was created outside it");
    return *scope;
}

AppScope *AppScope::current()
{
    return g_current;
}

void AppScope::setCurrent(AppScope *scope)
{
    g_current = scope;
}

} // namespace orvanta::app
