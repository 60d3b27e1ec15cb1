// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;
class OrvantaApp;
class ShortcutActions;

/// The application shortcut map for the window: every shortcut's key sequence, and the
/// intent it dispatches when pressed.
class ShortcutMap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// One entry per shortcut, in order: sequence (Qt key text), glyph, label, description.
    Q_PROPERTY(QVariantList bindings READ bindings CONSTANT)
public:
    explicit ShortcutMap(AppScope &scope);
    static ShortcutMap *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<ShortcutMap>(); }

    QVariantList bindings() const { return m_bindings; }

    /// A key press of the shortcut at this index: dispatches its intent (nothing while the
    /// shell has no loaded configuration).
    Q_INVOKABLE void activate(int index);

private:
    ShortcutActions &m_actions;
    OrvantaApp &m_shell;
    QVariantList m_bindings;
};

} // namespace orvanta::app
