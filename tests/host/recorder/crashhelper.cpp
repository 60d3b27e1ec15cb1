// SPDX-License-Identifier: GPL-3.0-or-later
// Records its animated window to argv[1] (with the audio sidecar when argv[2] is
// "sidecar") until it is killed; prints "RECORDING" once frames flow and "ENCODED <frames>"
// ten times a second. The crash tests kill it.
#include "testscene.h"
#include "recorder/windowrecorder.h"
#include "window/mainwindow.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    orvanta::host::MainWindow window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(window.engine());
    component.setData(orvanta::test::kScene, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root)
        return 3;
    window.setContent(QUrl(), &component, root);
    root->setProperty("animate", true);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 4;
    orvanta::host::WindowRecorder recorder(&window);
    orvanta::host::RecorderStartOptions options;
    options.outputPath = QString::fromLocal8Bit(argv[1]);
    options.audioSidecar = argc > 2 && QByteArray(argv[2]) == "sidecar";
    recorder.start(options, [](std::optional<orvanta::host::RecorderError> error) {
        if (error) {
            std::fprintf(stderr, "%s\n", qPrintable(error->description()));
            QCoreApplication::exit(5);
            return;
        }
        std::printf("RECORDING\n");
        std::fflush(stdout);
    });
    // How many frames the encoder has taken so far, for the test to compare with the file.
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        std::printf("ENCODED %lld\n", static_cast<long long>(recorder.frameCount()));
        std::fflush(stdout);
    });
    progress.start(100);
    return app.exec();
}
