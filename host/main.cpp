// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/hostchannels.h"
#include "window/mainwindow.h"

#include "main/entry.h"

#include <orvanta/channel/messenger.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QCoreApplication::setApplicationName(QStringLiteral("orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvanta"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANTA_APP_ID));
    // The web engine must be set up before the application object exists.
    QtWebEngineQuick::initialize();
    orvanta::app::GuardedApplication<QApplication> app(argc, argv);
    app.setQuitOnLastWindowClosed(true);

    orvanta::channel::Messenger messenger;
    orvanta::host::MainWindow window(sinceStart);
    orvanta::host::HostChannels channels(messenger.host(), &window);
    if (!orvanta::app::runApp(window, messenger.app()))
        return 1;
    window.show();
    return app.exec();
}
