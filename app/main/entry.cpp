// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/entry.h"

#include "features/recording/application/recordingcontroller.h"
#include "features/settings/application/settingscommands.h"
#include "features/shell/application/orvantaapp.h"
#include "features/shell/application/quitcontroller.h"
#include "features/sidebar/application/sidebarstatenotifier.h"
#include "features/slots/application/slotwatcher.h"

#include "core/config/appfolders.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/logsetup.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/state/hostendpoint.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QUrl>

namespace orvanta::app {

QUrl rootPageUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/App/qml/Main.qml"));
}

QString dataFolder()
{
    return applicationSupportFolder();
}

void prepareQmlEngine(QQmlEngine &engine)
{
    // The controls follow the theme through the Material style's colour properties.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(styled);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

namespace {

/// The services alive for the whole run, made before the root page can ask for one; they
/// go in reverse order when the view (which owns the scope) goes. What only a page reads
/// (the theme, the menus' and shortcuts' models) the scope makes when QML first asks.
void startRunServices(AppScope &scope)
{
    scope.get<AppConfigNotifier>(); // the root watches the configuration from the start
    scope.get<OrvantaApp>(); // routes the screen from the configuration, onboarding first
    scope.get<RecordingController>(); // recording control lives for the whole run
    scope.get<QuitController>(); // hears the window's close button and a logout's signal
    scope.get<sidebar::SidebarStateNotifier>(); // registers the cycle step of Ctrl+\\ and the menu
    scope.get<settings::SettingsCommands>(); // registers Ctrl+, Ctrl+N and the deletion dialog
    // Live reload: the watcher of the active workspace's sources, and the replay of what a
    // recording held back once it ends.
    scope.get<SlotWatcherProvider>();
    scope.get<HotReloadFlushListenerProvider>();
}

} // namespace

bool runApp(QQuickView &view, channel::Endpoint &hostChannels)
{
    // The one place the app's run-long services start, in this order. The toolkit is up
    // (the host made the application object); logging comes first, so every later step's
    // records reach the file.
    setupLogging();
    // The state container the root and QML singletons use, with the host's channels and the
    // view's frame clock.
    auto *scope = new AppScope(&view);
    HostEndpoint::install(*scope, hostChannels);
    AppScope::setCurrent(scope);
    scope->get<FrameScheduler>().attach(&view);
    // The engine's error handler, before any QML runs.
    guardQmlEngine(*view.engine());
    startRunServices(*scope);
    prepareQmlEngine(*view.engine());
    view.setTitle(QStringLiteral("Orvanta"));
    // The only supported locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(rootPageUrl());
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            TaggedLogger(QStringLiteral("OrvantaApp"), lcShell())
                .e(QStringLiteral("Root page failed"), { e.toString(), {} });
        return false;
    }
    return true;
}

} // namespace orvanta::app
