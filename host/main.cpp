// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/instanceguard.h"
#include "speech/documentmodel.h"
#include "window/hostchannels.h"
#include "common/logcategories.h"
#include "window/mainwindow.h"
#include "window/scenerenderer.h"
#include "window/shutdownsignals.h"

#include "main/entry.h"

#include <orvanta/channel/messenger.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <string_view>

namespace {

// --help and --version answer before any window exists, so they work without a display.
// Anything else (Qt's own -platform, -style, …) is left to the application object.
bool answeredFromCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "--help") {
            std::fputs("Usage: orvanta [options]\n"
                        "Present client documents and record yourself presenting them.\n"
                        "\n"
                        "Options:\n"
                        "  -h, --help     Show this help and exit.\n"
                        "  -v, --version  Show the version and exit.\n"
                        "\n"
                        "Qt's own options (such as -platform) are accepted too. See orvanta(1).\n",
                        stdout);
            return true;
        }
        if (arg == "-v" || arg == "--version") {
            std::printf("orvanta %s\n", ORVANTA_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

// The one place the host's services start, in this order: the one-instance lock, the
// renderer, the application object, the window and every channel's handler (HostChannels),
// the app (runApp, which opens the log), then the ways out (close, signals) and the
// hand-over from a second launch.
int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QCoreApplication::setApplicationName(QStringLiteral("orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvanta"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANTA_APP_ID));
    if (answeredFromCommandLine(argc, argv))
        return 0;
    // Before anything opens the log, the camera or the web engine: a second launch only
    // hands over to the running one. Destroyed last, so the lock outlives everything.
    orvanta::host::InstanceGuard instance(orvanta::app::dataFolder());
    switch (instance.start()) {
    case orvanta::host::InstanceGuard::Start::primary:
        break;
    case orvanta::host::InstanceGuard::Start::handedOver:
        return 0;
    case orvanta::host::InstanceGuard::Start::notResponding:
        std::fprintf(stderr, "%s\n", orvanta::host::InstanceGuard::notRespondingMessage());
        return 1;
    }
    // Speech models a crashed run left in the temporary folder (other runs' stay).
    orvanta::host::removeOrphanedDocumentModels(QDir::tempPath());
    // The renderer (and with OpenGL the web engine's shared contexts) is set up before the
    // application object exists.
    const orvanta::host::SceneRenderer renderer = orvanta::host::chooseSceneRenderer(orvanta::host::sceneRendererFacts());
    orvanta::host::applySceneRenderer(renderer);
    orvanta::app::GuardedApplication<QApplication> app(argc, argv);
    app.setQuitOnLastWindowClosed(true);

    orvanta::channel::Messenger messenger;
    orvanta::host::MainWindow window(sinceStart);
    orvanta::host::HostChannels channels(messenger.host(), &window);
    if (!orvanta::app::runApp(window, messenger.app()))
        return 1;
    qCInfo(lcWindow).noquote() << "Drawing with" << orvanta::host::sceneRendererName(renderer);
    // Closing, logging out or shutting down lets the application finish a recording and
    // its saves first; it answers "quit".
    channels.lifecycle().setQuit([&window, &app] {
        window.allowClose();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    window.setCloseHandler([&channels] { return channels.lifecycle().requestQuit(QStringLiteral("window")); });
    orvanta::host::ShutdownSignals shutdownSignals;
    QTimer lastResort;
    lastResort.setSingleShot(true);
    QObject::connect(&lastResort, &QTimer::timeout, &app, [&app] {
        qCWarning(lcWindow) << "The application did not finish within 25 s; quitting";
        app.quit();
    });
    QObject::connect(&shutdownSignals, &orvanta::host::ShutdownSignals::received, &app, [&](int signalNumber) {
        qCInfo(lcWindow) << "Signal" << signalNumber << "received: finishing before quitting";
        if (!channels.lifecycle().requestQuit(QStringLiteral("signal")))
            app.quit();
        // A logout waits a while, not forever.
        lastResort.start(25000);
    });
    window.show();
    instance.serve(&window, [&window] {
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.requestActivate();
        qCInfo(lcWindow) << "Activated by a second launch";
    });
    // A launch during the shutdown waits for the lock instead of handing over.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&instance] { instance.stopAnswering(); });
    return app.exec();
}
