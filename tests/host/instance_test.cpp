// SPDX-License-Identifier: GPL-3.0-or-later
// One instance per data folder, with real processes: the helper does what the host's main()
// does before its window (tests/host/instancechild.cpp).
#include "instance/instanceguard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using orvanta::host::InstanceGuard;

namespace {

/// One launch of the helper and what it printed.
class Launch {
public:
    explicit Launch(const QString &folder)
    {
        m_process.start(QStringLiteral(ORVANTA_INSTANCE_CHILD), {folder});
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~Launch()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    /// Waits until the helper printed this line; false when it ended or 20 s passed first.
    bool printed(const QByteArray &line)
    {
        for (int waited = 0; waited < 200; ++waited) {
            m_out += m_process.readAllStandardOutput();
            if (m_out.split('\n').contains(line))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    /// Waits for the end; its exit code, or -1 when it did not end in 20 s.
    int exitCode()
    {
        if (!m_process.waitForFinished(20000))
            return -1;
        m_out += m_process.readAllStandardOutput();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QByteArray out() { return m_out += m_process.readAllStandardOutput(); }
    QByteArray err() { return m_process.readAllStandardError(); }
    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_out;
};

class InstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("data/orvanta")); }
};

} // namespace

TEST_F(InstanceTest, ASecondLaunchHandsOverToTheFirstAndExits)
{
    Launch first(folder());
    ASSERT_TRUE(first.printed("primary")) << first.err().toStdString();
    for (int i = 0; i < 2; ++i) {
        Launch second(folder());
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.out(), "handed over\n");
    }
    ASSERT_TRUE(first.printed("activated"));
    EXPECT_EQ(first.out().count("activated"), 2);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(QFile::exists(InstanceGuard::lockPath(folder())));
}

TEST_F(InstanceTest, AFirstThatDoesNotAnswerMakesTheSecondFailWithAMessage)
{
    Launch first(folder());
    ASSERT_TRUE(first.printed("primary"));
    first.send("hang 6000");
    ASSERT_TRUE(first.printed("hanging"));
    Launch second(folder());
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(second.out(), "not responding\n");
    EXPECT_EQ(second.err(), "Orvanta is already running but not responding\n");
    // Once it wakes the first still raises its window for the request it saw.
    EXPECT_TRUE(first.printed("activated"));
}

TEST_F(InstanceTest, ALaunchDuringTheFirstsShutdownWaitsForTheLockAndStarts)
{
    Launch first(folder());
    ASSERT_TRUE(first.printed("primary"));
    first.send("quit 1500");
    ASSERT_TRUE(first.printed("closing"));
    Launch second(folder());
    ASSERT_TRUE(second.printed("primary")) << second.out().toStdString() << second.err().toStdString();
    // It could only take the lock once the first had gone.
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(first.out().contains("activated"));
    EXPECT_TRUE(second.running());
}

TEST_F(InstanceTest, ACrashedFirstLeavesNoStaleLock)
{
    {
        Launch first(folder());
        ASSERT_TRUE(first.printed("primary"));
        ::kill(pid_t(first.pid()), SIGKILL);
        EXPECT_EQ(first.exitCode(), -1);
    }
    Launch second(folder());
    EXPECT_TRUE(second.printed("primary"));
}

TEST_F(InstanceTest, OtherDataFoldersRunTheirOwnInstance)
{
    Launch first(folder());
    ASSERT_TRUE(first.printed("primary"));
    Launch other(dir.filePath(QStringLiteral("elsewhere/orvanta")));
    EXPECT_TRUE(other.printed("primary"));
    EXPECT_NE(InstanceGuard::socketName(folder()), InstanceGuard::socketName(dir.filePath("elsewhere/orvanta")));
}
