// SPDX-License-Identifier: GPL-3.0-or-later
// The real orvanta binary ends the way a logout ends it: SIGTERM during a recording leaves
// a finished video with its chapters file, and the program exits by itself.
#include "support/eventloop.h"
#include "support/realbinary.h"
#include "support/xdotool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Starts the real program as a child process in a prepared home, begins a recording with a key
// press, sends SIGTERM and examines what is left on disk. write() and configFor() must fill the
// home before the start, so that the program opens on the workspace without onboarding. The
// recording policy in that configuration fixes the file name, which is how the test knows to look
// for talk.mp4. durationOf() measures the video only after the program has ended, when the file
// has to be complete.
void write(const QString &path, const QByteArray &text)
{
    // Opening a file does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failure here leaves only this helper, not the calling test, and the macro needs a function
    // returning void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

/// A workspace with one Markdown slot in its app-managed folder, onboarding done.
QByteArray configFor(const QString &slotPath)
{
    // The raw string is interrupted to insert the path as it is, without JSON escaping, so the
    // path must hold no quotes or backslashes.
    return R"({
  "schemaVersion": 2,
  "workspaces": [
    {
      "id": "w1",
      "name": "Acme",
      "slots": [
        {
          "id": "s1",
          "title": "Plan",
          "type": "markdown",
          "source": ")" + slotPath.toUtf8() + R"(",
          "displayOrder": 1,
          "createdAt": "2026-12-16T03:00:00.000Z"
        }
      ],
      "recordingPolicy": {
        "frameRate": 30,
        "audioSidecar": false,
        "fileNamingPattern": "talk",
        "recordingQuality": "low"
      },
      "freezeSlotSourcesDuringRecording": false,
      "sidebarState": "open",
      "webcamPlacement": {
        "dx": 0.0,
        "dy": 0.0,
        "scale": 2.0
      },
      "createdAt": "2026-12-16T03:00:00.000Z",
      "updatedAt": "2026-12-16T03:00:00.000Z"
    }
  ],
  "activeWorkspaceId": "w1",
  "globalSettings": {
    "defaultLocale": "en",
    "showOnboarding": false
  }
})";
}

double durationOf(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", { "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path });
    probe.waitForFinished(30000);
    // ffprobe prints just the number of seconds. Missing or unreadable output converts to 0, which
    // fails the caller's lower bound.
    return probe.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

TEST(ShutdownEndToEnd, SigtermDuringARecordingFinishesItsFilesAndExits)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
    QTemporaryDir home;
    const QString workspace = home.filePath("data/orvanta/workspaces/w1");
    const QString recordings = workspace + "/recordings";
    ASSERT_TRUE(QDir().mkpath(recordings));
    write(workspace + "/plan.md", "# The plan\n\nWhat we do next.\n\n## Steps\n\nOne, two, three.\n");
    write(home.filePath("data/orvanta/config.json"), configFor(workspace + "/plan.md"));

    const QProcessEnvironment env = orvanta::test::realBinaryEnvironment(home.path());
    QProcess app;
    app.setProcessEnvironment(env);
    QByteArray log;
    QObject::connect(&app, &QProcess::readyReadStandardError, [&] { log += app.readAllStandardError(); });
    app.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return log.contains("first frame"); }, 60000)) << log.toStdString();
    // Whatever happens below, the program does not outlive the test.
    const auto cleanup = qScopeGuard([&] {
        // Also runs when an assertion leaves the test early. The guard is declared after `app`, so
        // it is destroyed first and the process object is still valid here.
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
    });
    orvanta::test::pause(1500);
    // No window manager here: focus the window itself, as a person's click would.
    orvanta::test::xdotool({ "search", "--name", "^Orvanta$", "windowfocus" });
    orvanta::test::xdotool({ "mousemove", "720", "450", "click", "1" });
    orvanta::test::pause(500);
    orvanta::test::keys({ "ctrl+r" });

    const QString mp4 = recordings + "/talk.mp4";
    // A file that does not exist has size 0, so this waits both for its creation and for its first
    // bytes.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return QFileInfo(mp4).size() > 0; }, 20000))
        << "the recording started\n" << log.toStdString();
    // Three seconds of recording leave a margin over the two seconds demanded of the finished
    // video.
    orvanta::test::pause(3000);
    ::kill(app.processId(), SIGTERM);
    // Waiting through the event loop also keeps collecting the error output while the program
    // finishes its files.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return app.state() == QProcess::NotRunning; }, 45000))
        << log.toStdString();
    // Tells a handled signal from an unhandled one: a process killed by SIGTERM itself would be
    // reported as a crash exit.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    // Picks up output still buffered when the process ended, before the log is searched for the
    // quit message.
    log += app.readAllStandardError();

    EXPECT_TRUE(log.contains("Quitting on a signal")) << log.toStdString();
    EXPECT_GT(durationOf(mp4), 2.0) << "the finished video plays";
    EXPECT_FALSE(QFile::exists(mp4 + ".tmp")) << "nothing left half-finished";
    EXPECT_TRUE(QFile::exists(recordings + "/talk.chapters.vtt")) << "the chapters file is written";
}
