// SPDX-License-Identifier: GPL-3.0-or-later
// The real orvanta binary from an empty home: the first start shows onboarding, a person
// completes it with the keyboard (xdotool), picking the folder in the real file dialog,
// and the presenter screen follows with the new workspace active in config.json.
#include "support/eventloop.h"
#include "support/realbinary.h"
#include "support/xdotool.h"

#include <QColor>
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

QString screenshotDir()
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

void shoot(const char *what)
{
    pause(500);
    QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .toImage()
        .copy(0, 0, 1440, 900)
        .save(screenshotDir() + QStringLiteral("/e2e-onboarding-%1.png").arg(QLatin1String(what)));
}

QJsonObject readConfig(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

TEST(OnboardingEndToEnd, FirstStartToPresenterScreenWithTheKeyboard)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
    ASSERT_EQ(QProcess::execute("xdotool", { "version" }), 0) << "xdotool is missing (scripts/packages.txt)";
    QTemporaryDir home;
    const QString storage = home.filePath("Recordings/Acme");
    ASSERT_TRUE(QDir().mkpath(storage));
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
    pause(2500); // onboarding is pushed after the first frame
    ASSERT_TRUE(xdotool({ "search", "--sync", "--name", "^Orvanta$", "windowfocus", "--sync" })) << log.toStdString();
    pause(500);
    shoot("1-identity");

    type("Jordan Avery");
    keys({ "Return" });
    type("Consultant");
    keys({ "Tab", "Return" }); // Back is disabled on the first step: Tab lands on Next
    pause(800);
    type("Acme Corp");
    keys({ "Return", "Return" }); // to the folder button, which opens the panel
    pause(2500);
    shoot("2-folder-dialog");
    type(storage);
    keys({ "Return" });
    pause(2000);
    xdotool({ "search", "--name", "^Orvanta$", "windowfocus" });
    pause(500);
    shoot("2-workspace");
    keys({ "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return" }); // four theme cards, Back, Next
    pause(1000);
    keys({ "Return" }); // screen recording
    pause(800);
    keys({ "Return" }); // microphone: the input is tried for a moment
    pause(4000);
    shoot("3-permissions-mid");
    keys({ "Return" }); // speech recognition: "Enable"
    pause(1500);
    shoot("3-permissions");
    EXPECT_FALSE(QFile::exists(configFile)) << "nothing is written before Start recording";
    keys({ "Return" }); // Next
    pause(1000);
    shoot("4-completion");
    keys({ "Return" }); // Start recording

    QJsonObject config;
    ASSERT_TRUE(orvanta::test::waitUntil(
        [&] {
            config = readConfig(configFile);
            return config.value("activeWorkspaceId").isString();
        },
        20000))
        << log.toStdString();
    // The presenter screen: the sidebar column in the workspace's surfaceContainer (the
    // chosen-by-default macOSHigLight, F5F5F7) and the welcome document's large heading
    // (dark ink) on the stage.
    const auto presenterShown = [] {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (QColor(shot.pixel(100, 500)) != QColor(0xF5, 0xF5, 0xF7))
            return false;
        int ink = 0;
        for (int y = 100; y < 170; ++y)
            for (int x = 480; x < 1000; ++x)
                ink += qGray(shot.pixel(x, y)) < 80;
        return ink > 800;
    };
    EXPECT_TRUE(orvanta::test::waitUntil(presenterShown, 20000)) << "presenter screen with the welcome heading";
    shoot("5-presenter");

    const QJsonArray workspaces = config.value("workspaces").toArray();
    ASSERT_EQ(workspaces.size(), 1);
    const QJsonObject w = workspaces.first().toObject();
    EXPECT_EQ(w.value("name").toString(), "Acme Corp");
    EXPECT_EQ(config.value("activeWorkspaceId").toString(), w.value("id").toString());
    EXPECT_EQ(w.value("storageFolderBookmark").toObject().value("resolvedPath").toString(), storage);
    const QJsonObject settings = config.value("globalSettings").toObject();
    EXPECT_FALSE(settings.value("showOnboarding").toBool(true));
    EXPECT_EQ(settings.value("presenterIdentity").toObject().value("displayName").toString(), "Jordan Avery");
    EXPECT_EQ(settings.value("presenterIdentity").toObject().value("title").toString(), "Consultant");
    EXPECT_TRUE(QFile::exists(storage + "/welcome.md"));
    EXPECT_FALSE(log.contains("UnknownError")) << log.toStdString();

    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();
}
