// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder as a separate process: killed with SIGKILL it leaves a playable file that
// plays at least as far as the recorder said was written, and that is at most a second
// before the kill, on a still page (a frame every half second) as on a moving one; on a
// core it shares with a busy loop it leaves frames out evenly.
#include "mediaprobe.h"
#include "support/eventloop.h"
#include "support/recordinghelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/prctl.h>

using namespace orvanta::test;

class RecorderCrash : public ::testing::TestWithParam<const char *> { };

TEST_P(RecorderCrash, KilledRecordingPlaysToWithinASecondOfTheKill)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.mp4");
    QProcess helper;
    QByteArray out;
    ASSERT_TRUE(startRecordingHelper(
        helper, QStringLiteral(ORVANTA_CRASH_HELPER), { path, QString::fromLatin1(GetParam()) }, out));
    // Killed between two progress lines, at an arbitrary moment of a fragment.
    letTimePass(4000 + QRandomGenerator::global()->bounded(500));
    out += helper.readAllStandardOutput();
    helper.kill(); // SIGKILL: no chance to finish the file
    ASSERT_TRUE(helper.waitForFinished());
    const HelperProgress progress = lastProgress(out);
    ASSERT_GE(progress.encoded, 0) << out.right(200).toStdString();
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(QDir(dir.path()).entryList({ "*.tmp*" }, QDir::Files), QStringList());
    const ProbeResult p = probe(path, true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.video["codec_name"], "hevc");
    EXPECT_EQ(p.video["codec_tag_string"], "hvc1");
    EXPECT_GT(p.frames, 0);
    // The last progress line came at most 100 ms before the kill.
    EXPECT_GE(p.duration * 1000, progress.writtenMs - 1) << "the file plays less far than was reported written";
    EXPECT_GE(progress.writtenMs, progress.elapsedMs - 1000) << "more than a second was lost";
    const std::vector<double> times = frameTimes(path);
    ASSERT_FALSE(times.empty());
    EXPECT_FALSE(frameAt(path, times.back(), QSize(p.video["width"].toInt(), p.video["height"].toInt())).isNull());
    const QString errors = plainDecodeErrors(path);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenes, RecorderCrash, ::testing::Values("animated", "still", "camera"));

class RecorderOverload : public ::testing::TestWithParam<const char *> { };

// A moving page, and a live camera bubble whose frames set the video's pace.
TEST_P(RecorderOverload, FramesAreLeftOutEvenlyOnABusyCore)
{
    // The recorder pinned to one core next to a busy loop on the same core: it gets about
    // half a core, far less than 30 frames a second need.
    if (QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty())
        GTEST_SKIP() << "needs taskset";
    QProcess busy;
    // The first processor this test may use (not always 0: a cpuset may leave it out).
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed))
        ++cpu;
    const QString core = QString::number(cpu);
    // Dies with the test, even when a timeout kills the test outright.
    busy.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    busy.start(QStringLiteral("taskset"), { "-c", core, "sh", "-c", "while :; do :; done" });
    ASSERT_TRUE(busy.waitForStarted());
    struct Stop {
        QProcess &p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished();
        }
    } stopBusy { busy };

    QTemporaryDir dir;
    const QString path = dir.filePath("busy.mp4");
    QProcess helper;
    QByteArray out;
    ASSERT_TRUE(startRecordingHelper(
        helper, QStringLiteral("taskset"), { "-c", core, QStringLiteral(ORVANTA_CRASH_HELPER), path, QString::fromLatin1(GetParam()) },
        out, 60000));
    // At least 8 s, and until some 24 frames were taken in the second half: a machine
    // busier still gives the recorder less, and the gaps need a count to be judged.
    waitForProgress(
        helper, out,
        [&](const HelperProgress &last) {
            if (last.elapsedMs < 8000)
                return false;
            const std::vector<HelperProgress> lines = progressLines(out);
            const auto half = std::find_if(
                lines.begin(), lines.end(), [&](const HelperProgress &p) { return p.elapsedMs >= last.elapsedMs / 2; });
            return last.encoded - half->encoded >= 24;
        },
        120000);
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished());

    // Every frame of the moving scene is new content. In the second half of the recording
    // (the encoder has found its pace by then: within a second on an otherwise idle machine,
    // later on a busier one), no gap is longer than three times the mean.
    const std::vector<double> times = frameTimes(path);
    ASSERT_FALSE(times.empty());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i - 1] >= times.back() / 2)
            gaps.push_back(times[i] - times[i - 1]);
    ASSERT_GT(gaps.size(), 10u);
    double sum = 0;
    for (double g : gaps)
        sum += g;
    const double mean = sum / double(gaps.size());
    const double longest = *std::max_element(gaps.begin(), gaps.end());
    std::printf("%s on a shared core: %zu frames, %.1f a second, longest gap %.0f ms (mean %.0f ms)\n", GetParam(), times.size(),
        1.0 / mean, longest * 1000, mean * 1000);
    // Frames are taken on a 1/30 s grid, so a gap is a whole number of slots: the bound
    // is rounded up to a whole slot.
    const double slot = 1.0 / 30;
    const double bound = std::ceil(3 * mean / slot - 1e-6) * slot;
    EXPECT_LE(longest, bound + 1e-6) << "frames were dropped in bursts";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RecorderOverload, ::testing::Values("animated", "camera"));
