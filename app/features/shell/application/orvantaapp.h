// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include "features/shell/application/shellrouter.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;
class FrameScheduler;
class RootNavigator;

/// The root of the application as views see it: which screen the window shows, the boot
/// error's texts, and the onboarding push once the current frame is drawn.
class OrvantaApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    /// "splash", "bootError", "presenter" or "noWorkspacesHome".
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    /// The page that shows the current screen.
    Q_PROPERTY(QUrl screenUrl READ screenUrl NOTIFY screenChanged)
    /// The failure's text form on the boot error screen.
    Q_PROPERTY(QString errorText READ errorText NOTIFY screenChanged)
    /// Title of the boot error card.
    Q_PROPERTY(QString bootErrorTitle READ bootErrorTitle CONSTANT)
    /// The application title.
    Q_PROPERTY(QString title READ title CONSTANT)
    /// Whether commands (menu intents, shortcuts) may run: only once a configuration is
    /// loaded, so nothing can write over a config.json that failed to load.
    Q_PROPERTY(bool commandsAvailable READ commandsAvailable NOTIFY commandsAvailableChanged)
public:
    explicit OrvantaApp(AppScope &scope);
    static OrvantaApp *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<OrvantaApp>(); }

    QString screen() const;
    QUrl screenUrl() const;
    QString errorText() const { return m_router.errorText(); }
    static QString bootErrorTitle() { return QStringLiteral("Configuration error"); }
    static QString title() { return QStringLiteral("Orvanta"); }

    bool commandsAvailable() const;

    ShellRouter &router() { return m_router; }

Q_SIGNALS:
    void screenChanged();
    void commandsAvailableChanged();

private:
    void pushOnboardingAfterFrame();
    ShellRouter m_router;
    RootNavigator &m_navigator;
    FrameScheduler &m_frames;
};

} // namespace orvanta::app
