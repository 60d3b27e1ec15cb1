// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real orvanta binary on the test X server and checks that its window shows
// something. Prints the start-up figures; asserts nothing about time.
#include "support/eventloop.h"
#include "support/realbinary.h"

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
    const QProcessEnvironment env = orvanta::test::realBinaryEnvironment(home.path());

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

// A second launch on the same data folder hands over: the first raises its window and logs
// it, the second exits without a window (so no second log rotation, camera or writer).
TEST(Startup, ASecondLaunchRaisesTheFirstWindowAndExits)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
    QTemporaryDir home;
    const QProcessEnvironment env = orvanta::test::realBinaryEnvironment(home.path());

    QProcess first;
    first.setProcessEnvironment(env);
    QByteArray log;
    QObject::connect(&first, &QProcess::readyReadStandardError, [&] { log += first.readAllStandardError(); });
    first.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(orvanta::test::waitUntil(
        [&] { return log.contains("first frame") || first.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(log.contains("first frame")) << log.toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QByteArray secondLog = second.readAllStandardError();
    EXPECT_FALSE(secondLog.contains("first frame")) << secondLog.toStdString();
    EXPECT_TRUE(orvanta::test::waitUntil([&] { return log.contains("Activated by a second launch"); }, 10000))
        << log.toStdString();

    // One window, one log: the second launch never opened the log file.
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^Orvanta$"});
    ASSERT_TRUE(search.waitForFinished(10000));
    EXPECT_EQ(search.readAllStandardOutput().trimmed().split('\n').size(), 1);
    QFile file(home.filePath("state/orvanta/logs/orvanta.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written.count("Activated by a second launch"), 1);
    // A second app would have read the configuration too.
    EXPECT_EQ(written.count("No config.json found"), 1) << written.toStdString();

    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
}
