// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

namespace orvanta::app {

class AppScope;

/// rootNavigatorKey: the handle of the root navigator, through which screens and dialogs
/// are pushed from outside a screen. The root page attaches its page stack at start.
class RootNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Whether a navigator is attached and alive.
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
public:
    explicit RootNavigator(AppScope &) { }
    static RootNavigator *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<RootNavigator>(); }

    /// Called by the root page with its page stack.
    Q_INVOKABLE void attach(QQuickItem *stack);

    bool exists() const { return !m_stack.isNull(); }
    /// The attached stack's window, or null.
    QQuickWindow *window() const { return m_stack ? m_stack->window() : nullptr; }
    /// Pages on the stack (0 without a navigator).
    int depth() const;

    /// Pushes a full page when the navigator exists; returns whether it did.
    bool push(const QUrl &page);

Q_SIGNALS:
    /// The view performs the push on its stack.
    void pushRequested(const QUrl &page);
    void existsChanged();

private:
    QPointer<QQuickItem> m_stack;
};

} // namespace orvanta::app
