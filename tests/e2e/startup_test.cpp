// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real orvanta binary on the test X server and checks that its window shows
// something. Prints the start-up figures; asserts nothing about time.
#include "support/eventloop.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

namespace {

QByteArray procStatusField(qint64 pid, const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

} // namespace

TEST(Startup, WindowShowsItsFirstFrame)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray log;
    QObject::connect(&app, &QProcess::readyReadStandardError, [&] { log += app.readAllStandardError(); });
    QElapsedTimer clock;
    clock.start();
    app.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());

    qint64 firstFrameMs = -1;
    const bool shown = orvanta::test::waitUntil(
        [&] {
            if (log.contains("first frame") && firstFrameMs < 0)
                firstFrameMs = clock.elapsed();
            return firstFrameMs >= 0 || app.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(shown && firstFrameMs >= 0) << log.toStdString();

    // Let the compositor-less X server settle, then look at what the window drew.
    QSet<QRgb> colours;
    QImage shot;
    orvanta::test::waitUntil(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            colours.clear();
            const QImage region = shot.copy(0, 0, std::min(1440, shot.width()), std::min(900, shot.height()));
            for (int y = 0; y < region.height(); y += 3)
                for (int x = 0; x < region.width(); x += 3)
                    colours.insert(region.pixel(x, y));
            return colours.size() >= 4;
        },
        10000);
    EXPECT_GE(colours.size(), 4) << "window looks blank";
    if (const QByteArray out = qgetenv("ORVANTA_SCREENSHOT"); !out.isEmpty())
        shot.save(QString::fromLocal8Bit(out));

    orvanta::test::waitUntil([] { return false; }, 2000); // idle a moment
    std::cout << "[figure] start to first frame: " << firstFrameMs << " ms\n"
              << "[figure] idle app peak RSS (VmHWM): " << procStatusField(app.processId(), "VmHWM").toStdString()
              << "\n";

    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
}
