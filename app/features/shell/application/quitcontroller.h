// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/taggedlogger.h"
#include "core/state/scopesingleton.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;

/// One orderly way out for Ctrl+Q, the menu, the window's close button and the signals of
/// a logout or shutdown: a running recording is stopped and finished, queued saves are
/// written, then the host ends the program. A user's quit asks about unsaved settings
/// first ("Keep editing" cancels it); a signal discards them.
class QuitController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The way out has begun.
    Q_PROPERTY(bool quitting READ quitting NOTIFY quittingChanged)

public:
    enum class Reason { user, signal };

    explicit QuitController(AppScope &scope);
    static QuitController *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<QuitController>(); }

    bool quitting() const { return m_quitting; }

    /// Ctrl+Q and the menu's Quit.
    Q_INVOKABLE void requestQuit();
    /// The unsaved-changes question was answered: discard (true) or keep editing.
    Q_INVOKABLE void answerUnsavedChanges(bool discard);

    QCoro::Task<> quit(Reason reason);

Q_SIGNALS:
    void quittingChanged();
    void unsavedChangesAsked();
    void unsavedChangesAnswered(bool discard);

private:
    AppScope &m_scope;
    TaggedLogger m_log;
    bool m_quitting = false;
    bool m_asking = false;
};

} // namespace orvanta::app
