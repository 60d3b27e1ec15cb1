// SPDX-License-Identifier: GPL-3.0-or-later
// Records its window to argv[1] until it is killed: animated, or still when an argument
// says "still"; with the audio sidecar when one says "sidecar"; with a live camera bubble
// (the generated camera, 640x480 at 30 frames a second, in a 336 px circle) when one says
// "camera". Prints "RECORDING" once
// frames flow, then ten times a second "ENCODED <frames> WRITTEN <ms the file on disk
// plays> ELAPSED <ms since RECORDING>". The crash tests kill it.
#include "testscene.h"
#include "recorder/windowrecorder.h"
#include "webcam/cameracapture.h"
#include "webcam/webcampreviewitem.h"
#include "window/mainwindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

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
    const QStringList flags = QCoreApplication::arguments().mid(2);
    root->setProperty("animate", !flags.contains(QStringLiteral("still")));
    std::unique_ptr<orvanta::host::WebcamPreviewItem> bubble;
    if (flags.contains(QStringLiteral("camera"))) {
        auto capture = std::make_shared<orvanta::host::CameraCapture>(
            std::make_unique<orvanta::host::GeneratedFrameSource>(QSize(640, 480), 33));
        bubble = std::make_unique<orvanta::host::WebcamPreviewItem>(capture, root);
        bubble->setSize(QSizeF(336, 336));
        bubble->setRound(true);
        bubble->setZ(100);
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 4;
    if (bubble)
        bubble->setPosition(QPointF(std::max(0, window.width() - 336 - 48), std::max(0, window.height() - 336 - 48)));
    orvanta::host::WindowRecorder recorder(&window);
    orvanta::host::RecorderStartOptions options;
    options.outputPath = QString::fromLocal8Bit(argv[1]);
    options.audioSidecar = flags.contains(QStringLiteral("sidecar"));
    QElapsedTimer sinceStart;
    recorder.start(options, [&sinceStart](std::optional<orvanta::host::RecorderError> error) {
        if (error) {
            std::fprintf(stderr, "%s\n", qPrintable(error->description()));
            QCoreApplication::exit(5);
            return;
        }
        sinceStart.start();
        std::printf("RECORDING\n");
        std::fflush(stdout);
    });
    // How many frames the encoder has taken so far, for the test to compare with the file.
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        std::printf("ENCODED %lld WRITTEN %lld ELAPSED %lld\n", static_cast<long long>(recorder.frameCount()),
            static_cast<long long>(recorder.writtenMs()), static_cast<long long>(sinceStart.isValid() ? sinceStart.elapsed() : 0));
        std::fflush(stdout);
    });
    progress.start(100);
    return app.exec();
}
