// SPDX-License-Identifier: GPL-3.0-or-later
// A recording process killed with SIGKILL leaves a playable file missing at most the
// last two seconds of what it had encoded (30 frames a second at most: 60 frames).
#include "mediaprobe.h"
#include "support/eventloop.h"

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
    QTest::qWait(4000);
    out += helper.readAllStandardOutput();
    helper.kill(); // SIGKILL: no chance to finish the file
    ASSERT_TRUE(helper.waitForFinished());
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_TRUE(lines.last().startsWith("ENCODED ")) << lines.last().toStdString();
    const int encoded = lines.last().mid(8).toInt();
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    const ProbeResult p = probe(path, true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.video["codec_name"], "hevc");
    EXPECT_EQ(p.video["codec_tag_string"], "hvc1");
    EXPECT_GT(p.frames, 0);
    EXPECT_GE(p.frames, encoded - 60) << p.frames << " frames in the file, " << encoded << " encoded";
    const std::vector<double> times = frameTimes(path);
    ASSERT_FALSE(times.empty());
    EXPECT_FALSE(frameAt(path, times.back(), QSize(p.video["width"].toInt(), p.video["height"].toInt())).isNull());
}
