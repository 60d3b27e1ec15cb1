// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"

#include <QJSEngine>

namespace orvanta::app {

/// The body of every QML singleton's create(): the running scope's instance, kept in C++
/// ownership so the engine never deletes it.
template<typename T>
T *scopeSingleton()
{
    T *self = &AppScope::current()->get<T>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

} // namespace orvanta::app
