// SPDX-License-Identifier: GPL-3.0-or-later
// A process saving in a loop is killed with SIGKILL at random moments; config.json must
// always hold one complete saved value.
#include "core/config/configrepo.h"
#include "support/configfixtures.h"
#include "support/logcapture.h"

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

TEST(CrashSafety, ConfigSurvivesSigkillDuringSaves)
{
    LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath("config.json");
    ConfigRepo::saveFile(path, generatedConfig(0, 10, 10));

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delayUs(0, 40'000);
    constexpr int kKills = 200;
    int killedWhileRunning = 0, tmpLeftBehind = 0;
    std::set<int> seen;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(QStringLiteral(ORVANTA_CRASH_CHILD), {dir.path(), QString::number(round * 100'000 + 1)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "child never saved";
        QThread::usleep(delayUs(random));
        if (child.state() == QProcess::Running)
            ++killedWhileRunning;
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));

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
        ASSERT_EQ(loaded, generatedConfig(index, 10 + index % 20, 10)) << name.toStdString();
        seen.insert(index);
    }
    EXPECT_EQ(killedWhileRunning, kKills);
    std::cout << "[figure] kills: " << kKills << ", distinct saved values found: " << seen.size()
              << ", kills that left a temporary file: " << tmpLeftBehind << "\n";
}
