// SPDX-License-Identifier: GPL-3.0-or-later
// A process saving in a loop is killed with SIGKILL at random moments; config.json must
// always hold one complete saved value; a full disk fails the save and keeps the old file.
#include "core/config/configrepo.h"
#include "support/configfixtures.h"
#include "support/logcapture.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <random>
#include <set>

using namespace orvanta::app;
using namespace orvanta::test;

// Puts configuration saves under conditions that could tear the file: a writer killed while it
// saves, two writers at once, and a disk too small for the new value. A child process does the
// looping saves, and each saved value carries its index in the display name. A reader can
// therefore rebuild the expected configuration from that index and compare it whole. The children
// must report their first save before the parent kills or reads, so that the file already comes
// from them.
TEST(CrashSafety, ConfigSurvivesSigkillDuringSaves)
{
    LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath("config.json");
    ConfigRepo::saveFile(path, generatedConfig(0, 10, 10));

    // The fixed seed repeats the same delays on each run; where in a save the kill lands still
    // varies with scheduling.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delayUs(0, 40'000);
    constexpr int kKills = 200;
    int killedWhileRunning = 0, tmpLeftBehind = 0;
    std::set<int> seen;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        // Round 0 starts at index 1, round 1 at 100,001, and so on, so rounds write different
        // values as long as a child makes fewer than 100,000 saves.
        child.start(QStringLiteral(ORVANTA_CRASH_CHILD), {dir.path(), QString::number(round * 100'000 + 1)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "child never saved";
        QThread::usleep(delayUs(random));
        if (child.state() == QProcess::Running)
            ++killedWhileRunning;
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));

        // A leftover .tmp is counted, not failed. The next child has to save past it: it catches
        // nothing, so a throwing save would end it before it prints "ready".
        if (QFile::exists(path + ".tmp"))
            ++tmpLeftBehind;
        AppConfig loaded;
        try {
            loaded = ConfigRepo::loadFile(path);
        } catch (const std::exception &e) {
            FAIL() << "config.json unreadable after kill " << round << ": " << e.what();
        }
        const QString name = *loaded.globalSettings().presenterIdentity()->displayName();
        const int index = name.mid(QStringLiteral("Saved ").size()).toInt();
        // The sizes follow the child's formula: index 100,001 gives 10 + 1 = 11. Comparing whole
        // objects also catches a file that parses but mixes two saves.
        ASSERT_EQ(loaded, generatedConfig(index, 10 + index % 20, 10)) << name.toStdString();
        seen.insert(index);
    }
    EXPECT_EQ(killedWhileRunning, kKills);
    std::cout << "[figure] kills: " << kKills << ", distinct saved values found: " << seen.size()
              << ", kills that left a temporary file: " << tmpLeftBehind << "\n";
}

// Two processes (two launches that got past the one-instance lock, or any other writer)
// save as fast as they can while this one reads: every read must find one whole saved
// value, and neither writer may fail.
TEST(CrashSafety, TwoProcessesSavingAtOnceNeverLeaveATornFile)
{
    LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath("config.json");
    ConfigRepo::saveFile(path, generatedConfig(0, 10, 10));

    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w].start(QStringLiteral(ORVANTA_CRASH_CHILD), {dir.path(), QString::number(w * 1'000'000 + 1)});
        ASSERT_TRUE(writers[w].waitForStarted());
    }
    for (QProcess &writer : writers)
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << "a writer never saved";

    auto check = [&](const QString &file) {
        AppConfig loaded;
        try {
            loaded = ConfigRepo::loadFile(file);
        } catch (const std::exception &e) {
            // FAIL returns without a value, which this lambda cannot do, so the failure is only
            // recorded; -1 keeps the bad read out of the sets.
            ADD_FAILURE() << file.toStdString() << " unreadable: " << e.what();
            return -1;
        }
        const QString name = *loaded.globalSettings().presenterIdentity()->displayName();
        const int index = name.mid(QStringLiteral("Saved ").size()).toInt();
        EXPECT_EQ(loaded, generatedConfig(index, 10 + index % 20, 10)) << name.toStdString();
        return index;
    };
    std::set<int> fromEach[2];
    int reads = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 4000 && !::testing::Test::HasFailure()) {
        const int index = check(path);
        // Writer 0 counts up from 1 and writer 1 from 1,000,001, so the index alone tells whose
        // save was read.
        if (index >= 0)
            fromEach[index >= 1'000'000 ? 1 : 0].insert(index);
        ++reads;
    }
    for (QProcess &writer : writers) {
        // An exception from a save would end the writer, so one that still runs has had no failed
        // save.
        EXPECT_EQ(writer.state(), QProcess::Running) << "a writer stopped: " << writer.readAllStandardError().toStdString();
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(20000);
    }
    check(path);
    check(path + ".previous");
    EXPECT_FALSE(fromEach[0].empty());
    EXPECT_FALSE(fromEach[1].empty());
    std::cout << "[figure] reads while two processes saved: " << reads << ", values seen from each: "
              << fromEach[0].size() << " and " << fromEach[1].size() << "\n";
}

TEST(CrashSafety, ASaveOntoAFullDiskFailsAndKeepsThePreviousFile)
{
    LogCapture quiet;
    SmallDisk disk(64 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.filePath("config.json");
    const AppConfig small = generatedConfig(1, 2, 2);
    ConfigRepo::saveFile(path, small);
    // Raw bytes are kept because an equal parsed value would not show that the file had been
    // rewritten.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // Far more than the disk holds.
    try {
        ConfigRepo::saveFile(path, generatedConfig(2, 40, 20));
        FAIL() << "the save did not fail";
    } catch (const orvanta::io::FileSystemError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("No space left on device")) << error.what();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(ConfigRepo::loadFile(path), small);
    // The half-written copy is gone, so a save that fits works again.
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    // This save also shows that the failed one left nothing behind that uses up the small disk.
    ConfigRepo::saveFile(path, generatedConfig(3, 2, 2));
    EXPECT_EQ(ConfigRepo::loadFile(path), generatedConfig(3, 2, 2));
}
