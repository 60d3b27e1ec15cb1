// SPDX-License-Identifier: GPL-3.0-or-later
// The real orvanta binary: after the first run, a Markdown file outside the workspace's
// folder is added through the add sheet and the host's real file dialog (mouse on the add
// button, keyboard everywhere else), shows on the stage, and a save to the file on disk
// changes what the stage shows.
#include "support/eventloop.h"
#include "support/realbinary.h"
#include "support/xdotool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using orvanta::test::keys;
using orvanta::test::pause;
using orvanta::test::type;
using orvanta::test::xdotool;

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(0, 0, 1440, 900);
}

void shoot(const QImage &image, const char *what)
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    image.save(dir + QStringLiteral("/e2e-slots-%1.png").arg(QLatin1String(what)));
}

QJsonArray slotsOf(const QString &configPath)
{
    QFile f(configPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray workspaces = QJsonDocument::fromJson(f.readAll()).object().value("workspaces").toArray();
    return workspaces.isEmpty() ? QJsonArray() : workspaces.first().toObject().value("slots").toArray();
}

/// The stage column (right of the sidebar, below the menu bar).
QImage stageOf(const QImage &shot)
{
    return shot.copy(300, 120, 900, 300);
}

void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST(SlotsEndToEnd, AddAMarkdownSlotThroughTheSheetAndSeeItsSavesOnStage)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
    QTemporaryDir home;
    const QString storage = home.filePath("Recordings/Acme");
    ASSERT_TRUE(QDir().mkpath(storage));
    ASSERT_TRUE(QDir().mkpath(home.filePath("docs")));
    const QString notes = home.filePath("docs/notes.md");
    write(notes, "# Notes for the talk\n\nFirst draft.\n");
    const QProcessEnvironment env = orvanta::test::realBinaryEnvironment(home.path());
    const QString configFile = home.filePath("data/orvanta/config.json");

    QProcess app;
    app.setProcessEnvironment(env);
    QByteArray log;
    QObject::connect(&app, &QProcess::readyReadStandardError, [&] { log += app.readAllStandardError(); });
    app.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(orvanta::test::waitUntil(
        [&] { return log.contains("first frame") || app.state() == QProcess::NotRunning; }, 60000));
    pause(2500);
    ASSERT_TRUE(xdotool({ "search", "--sync", "--name", "^Orvanta$", "windowfocus", "--sync" })) << log.toStdString();
    pause(500);

    // The first run, as the onboarding test walks it.
    type("Jordan Avery");
    keys({ "Return" });
    type("Consultant");
    keys({ "Tab", "Return" });
    pause(800);
    type("Acme Corp");
    keys({ "Return", "Return" });
    pause(2500);
    type(storage);
    keys({ "Return" });
    pause(2000);
    xdotool({ "search", "--name", "^Orvanta$", "windowfocus" });
    pause(500);
    keys({ "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return" });
    pause(1000);
    keys({ "Return" });
    pause(800);
    keys({ "Return" });
    pause(4000);
    keys({ "Return" });
    pause(1500);
    keys({ "Return" });
    pause(1000);
    keys({ "Return" });
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return slotsOf(configFile).size() == 1; }, 20000)) << log.toStdString();
    pause(3000);

    // The add button (mouse), then the keyboard: Tab to "Choose file…", Return opens the
    // host's dialog, the path and Return choose the file, Tab to the title, Return saves.
    QProcess search;
    search.start("xdotool", { "search", "--name", "^Orvanta$" });
    ASSERT_TRUE(search.waitForFinished());
    const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first().trimmed();
    ASSERT_TRUE(xdotool({ "mousemove", "--window", window, "226", "141", "click", "1" }));
    pause(1500);
    shoot(screen(), "1-add-sheet");
    keys({ "Tab", "Return" });
    pause(2500);
    shoot(screen(), "2-file-dialog");
    type(notes);
    keys({ "Return" });
    pause(2000);
    xdotool({ "search", "--name", "^Orvanta$", "windowfocus" });
    pause(500);
    shoot(screen(), "3-picked");
    keys({ "Tab", "Return" });

    QJsonObject added;
    ASSERT_TRUE(orvanta::test::waitUntil(
        [&] {
            const QJsonArray list = slotsOf(configFile);
            added = list.size() == 2 ? list.last().toObject() : QJsonObject();
            return !added.isEmpty();
        },
        20000))
        << log.toStdString();
    EXPECT_EQ(added.value("title").toString(), "Notes");
    EXPECT_EQ(added.value("source").toString(), notes);
    EXPECT_TRUE(added.value("sourceBookmark").isObject()) << "outside the storage folder";
    pause(1500);
    const QImage before = screen();
    shoot(before, "4-on-stage");

    write(notes, "# A different heading, much longer than before\n\nSecond draft, saved while shown.\n");
    QImage after;
    EXPECT_TRUE(orvanta::test::waitUntil(
        [&] {
            after = screen();
            return stageOf(after) != stageOf(before);
        },
        10000))
        << "the stage shows the saved text";
    pause(500);
    shoot(screen(), "5-reloaded");

    app.terminate();
    app.waitForFinished(10000);
}
