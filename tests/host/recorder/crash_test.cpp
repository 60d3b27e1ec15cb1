// SPDX-License-Identifier: GPL-3.0-or-later
// A recording process killed with SIGKILL leaves a playable file missing at most the
// last two seconds.
#include "mediaprobe.h"
#include "support/eventloop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta::test;

TEST(RecorderCrash, KilledRecordingStaysPlayable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.mp4");
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(ORVANTA_CRASH_HELPER), {path});
    ASSERT_TRUE(helper.waitForStarted());
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out += helper.readAllStandardOutput();
            return out.contains("RECORDING") || helper.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(out.contains("RECORDING"));
    QElapsedTimer recorded;
    recorded.start();
    QTest::qWait(4000);
    helper.kill(); // SIGKILL: no chance to finish the file
    const double wallSeconds = recorded.elapsed() / 1000.0;
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    const ProbeResult p = probe(path, true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.video["codec_name"], "hevc");
    EXPECT_EQ(p.video["codec_tag_string"], "hvc1");
    EXPECT_GT(p.frames, 0);
    const std::vector<double> times = frameTimes(path);
    ASSERT_FALSE(times.empty());
    EXPECT_GE(times.back(), wallSeconds - 2.0) << "last frame at " << times.back() << " s of " << wallSeconds;
    EXPECT_FALSE(frameAt(path, times.back(), QSize(p.video["width"].toInt(), p.video["height"].toInt())).isNull());
}
