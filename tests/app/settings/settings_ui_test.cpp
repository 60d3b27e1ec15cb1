// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen in the real root page and a real window, on the real configuration
// store: open it with Ctrl+, rename, preview a dark preset, Save, and every tab and section
// in a light and a dark preset (screenshots in build/tests/app/settings/screenshots).
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/eventloop.h"
#include "support/pixels.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta::app;
using orvanta::test::sceneRect;
using orvanta::test::waitUntil;

namespace {

// Builds one workspace entry for config.json. Each entry starts on the krellinLight preset, so a
// dark theme seen later in a test can only come from a choice made in that test.
QJsonObject workspaceJson(const QString &id, const QString &name, const QString &created)
{
    return QJsonObject { { "id", id }, { "name", name }, { "slots", QJsonArray {} },
        { "themeOverride", QJsonObject { { "$type", "preset" }, { "name", "krellinLight" } } },
        { "recordingPolicy",
            QJsonObject { { "frameRate", 30 }, { "audioSidecar", true }, { "fileNamingPattern", "{date}_{time}" },
                { "recordingQuality", "standard" } } },
        { "freezeSlotSourcesDuringRecording", false }, { "sidebarState", "open" },
        { "webcamPlacement", QJsonObject { { "dx", 0 }, { "dy", 0 }, { "scale", 1 } } }, { "createdAt", created },
        { "updatedAt", created } };
}

// Takes the expected colour from the preset registry, so pixel checks follow the presets when
// their colours change. The lookup is dereferenced unchecked: the name must be a registered
// preset.
QColor token(const char *preset, Token t)
{
    return QColor::fromRgba((*ThemePresetRegistry::byName(preset)->tokens)[t]);
}

// Each test gets its own temporary data folder, scope and window, so a saved rename or a deletion
// never reaches the next test.
class SettingsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        // Set before the scope and the page exist, so that the store reads and writes the
        // temporary folder.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QDir().mkpath(data.filePath("orvanta"));
        // Globex comes first in the array but was created a month after Acme. File order and
        // creation order therefore differ: Acme is at index 1 in the saved file, yet its rail row
        // must come first.
        const QJsonObject config { { "schemaVersion", 2 },
            { "workspaces",
                QJsonArray { workspaceJson("wsb", "Globex", "2026-02-01T10:00:00.000Z"),
                    workspaceJson("wsa", "Acme", "2026-01-01T10:00:00.000Z") } },
            { "activeWorkspaceId", "wsa" },
            { "globalSettings", QJsonObject { { "defaultLocale", "en" }, { "showOnboarding", false } } } };
        QFile file(data.filePath("orvanta/config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(config).toJson());
        // Closing flushes the buffered text, so the whole file is on disk before the application
        // reads it.
        file.close();

        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        AppScope::setCurrent(scope.get());
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 860);
        // Without a blend a theme change lands at once, and a pixel check cannot catch a colour
        // halfway between two presets.
        scope->get<ThemeSingleton>().setBlendDuration(0);
        scope->get<FrameScheduler>().attach(view.get());
        // Loaded last, once the current scope, the theme and the frame scheduler are in place for
        // the page's QML.
        view->setSource(rootPageUrl());
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Key shortcuts and active focus both need an active window; an exposed one is not enough.
        view->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // A ready view only means that the QML was loaded. The tests start by using the presenter
        // screen, so wait until its button is really visible.
        ASSERT_TRUE(waitUntil([&] { return find("settingsHeaderButton") != nullptr; }));
    }
    void TearDown() override
    {
        // The window goes first, while its QML objects can still reach the scope. The current
        // pointer is cleared before the scope is destroyed, so it never points at a dead object.
        view.reset();
        AppScope::setCurrent(nullptr);
        scope.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    /// The visual tree holds delegates, loaded sections and popup contents.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        // A hidden item does not count as a match, so a null result means absent or invisible. The
        // tests rely on this to wait for screens and dialogs to close.
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *hit = findIn(child, name))
                return hit;
        return nullptr;
    }
    // Starts at the window's content item, not at the root page, because popups live in an overlay
    // beside the page.
    QQuickItem *find(const QString &name) const { return findIn(view->contentItem(), name); }
    /// A question is fully open, its opening transition over, once its keep button has the focus.
    bool questionOpen() const
    {
        const QQuickItem *keep = find("questionKeep");
        return keep && keep->hasActiveFocus();
    }
    // Clicks the centre of the visible item with that name, so nothing may cover that point. A
    // failed assertion here leaves only this helper; the calling test goes on.
    void click(const QString &name)
    {
        QQuickItem *target = find(name);
        ASSERT_TRUE(target) << name.toStdString();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(target).center());
    }
    QImage shot(const QString &fileName)
    {
        // The condition is never true, so this simply runs the event loop for 250 ms and lets
        // transitions and pending frames finish before the grab.
        waitUntil([] { return false; }, 250);
        const QImage image = view->grabWindow();
        const QString dir = QDir::current().filePath("screenshots");
        QDir().mkpath(dir);
        image.save(dir + "/" + fileName + ".png");
        return image;
    }
    // True while a page transition runs. The settings screen can already be found while it is
    // still moving, so the tests wait for both before they click in it.
    bool navigatorBusy() const { return find("rootNavigator")->property("busy").toBool(); }
    void typeText(const QString &text)
    {
        // The keys go to whatever has the focus, so callers focus the field first. Only Latin-1
        // text works, since other characters turn into a null character.
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    // Reads the file afresh on each call. Text that does not parse gives an empty object, so a
    // wait on the number of workspaces just tries again.
    QJsonObject savedFile()
    {
        QFile f(data.filePath("orvanta/config.json"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Needs the settings screen to be open with a workspace selected, because the tabs are clicked
    // first.
    void screenshotEverything(const QString &suffix)
    {
        for (const char *tab : { "Workspace", "Appearance", "Recording" }) {
            click(QStringLiteral("tab-") + tab);
            shot(QStringLiteral("settings-%1-%2").arg(QString::fromLatin1(tab).toLower(), suffix));
        }
        for (const char *section : { "presenter", "permissions", "shortcuts", "about" }) {
            click(QStringLiteral("railSection-") + section);
            ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("%1Section").arg(section)) != nullptr; }));
            shot(QStringLiteral("settings-%1-%2").arg(section, suffix));
        }
        // Leaves the last rail section and selects Acme again, so that the caller finds the
        // workspace's tabs and name field.
        click("workspaceRail-wsa");
    }

    QTemporaryDir data;
    orvanta::channel::Messenger messenger;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(SettingsWindow, RenamePreviewADarkPresetAndSave)
{
    QTest::keyClick(view.get(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") != nullptr && !navigatorBusy(); }));
    // Rail rows in creation order, the active one marked.
    QQuickItem *first = find("workspaceRail-wsa");
    QQuickItem *second = find("workspaceRail-wsb");
    ASSERT_TRUE(first && second);
    EXPECT_LT(sceneRect(first).top(), sceneRect(second).top());
    // Nothing has been edited yet, so there is nothing to save.
    EXPECT_FALSE(find("settingsSave")->isEnabled());
    screenshotEverything("light");

    // Rename from the keyboard.
    QQuickItem *field = find("workspaceNameField")->property("input").value<QQuickItem *>();
    // The named item wraps the real text input; the focus has to go to the inner one.
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // Selects the old name so that typing replaces it. Otherwise the new text would be added to
    // "Acme".
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    typeText("Acme Renamed");
    ASSERT_TRUE(waitUntil([&] { return find("settingsSave")->isEnabled(); }));

    // A dark preset previews on the window's theme; the settings screen keeps its saved colours.
    click("tab-Appearance");
    click("presetCard-krellinDark");
    auto &windowTheme = scope->get<ThemeSingleton>();
    ASSERT_TRUE(waitUntil([&] { return windowTheme.dark(); }));
    const QImage preview = shot("settings-preview-dark");
    const QRect rail = sceneRect(find("settingsRail"));
    // Probes 3 pixels inside the rail's bottom left corner, away from its rows. It must still be
    // light although the window's theme is already dark.
    EXPECT_EQ(QColor(preview.pixel(rail.left() + 3, rail.bottom() - 3)), token("krellinLight", Token::surfaceContainer));

    QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier);
    // The screen closes as part of saving, so its disappearance is the signal that the file can be
    // read.
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") == nullptr; }));
    const QJsonObject saved = savedFile();
    // Saving keeps the file's order: Globex stays at index 0 and Acme at index 1.
    const QJsonObject acme = saved["workspaces"].toArray().at(1).toObject();
    EXPECT_EQ(acme["name"].toString(), "Acme Renamed");
    EXPECT_EQ(acme["themeOverride"].toObject()["name"].toString(), "krellinDark");
    EXPECT_TRUE(windowTheme.dark());
    const QImage presenter = shot("presenter-after-save");
    // Only asks for a dark pixel in the window's bottom right corner: lightness runs from 0 to
    // 255.
    EXPECT_EQ(QColor(presenter.pixel(view->width() - 4, view->height() - 4)).lightness() < 80, true);

    // Reopened, the screen is drawn in the saved dark preset.
    click("settingsHeaderButton");
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") != nullptr && !navigatorBusy(); }));
    const QImage reopened = shot("settings-reopened-dark");
    const QRect darkRail = sceneRect(find("settingsRail"));
    // The same probe as before the save, now expecting the dark preset's colour.
    EXPECT_EQ(QColor(reopened.pixel(darkRail.left() + 3, darkRail.bottom() - 3)), token("krellinDark", Token::surfaceContainer));
    screenshotEverything("dark");
}

TEST_F(SettingsWindow, CancelAsksAboutUnsavedChangesAndDiscardRestoresTheColours)
{
    click("settingsHeaderButton");
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") != nullptr && !navigatorBusy(); }));
    click("tab-Appearance");
    click("presetCard-krellinDark");
    auto &windowTheme = scope->get<ThemeSingleton>();
    ASSERT_TRUE(waitUntil([&] { return windowTheme.dark(); }));
    // With a changed draft, Escape asks a question and does not close the screen.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return find("unsavedChangesDialog") != nullptr || find("questionKeep") != nullptr; }));
    // A click during the opening transition could miss the button, so wait for the focus as well.
    // The long limit leaves room for slow machines.
    ASSERT_TRUE(waitUntil([&] { return questionOpen(); }, 30000));
    shot("settings-unsaved-dialog");
    // Keep editing stays.
    click("questionKeep");
    ASSERT_TRUE(waitUntil([&] { return find("questionKeep") == nullptr; }));
    EXPECT_TRUE(find("settingsScreen"));
    QTest::keyClick(view.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return find("questionConfirm") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return questionOpen(); }, 30000));
    click("questionConfirm");
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") == nullptr; }));
    // The theme may turn back slightly after the screen has gone, hence a wait and not a direct
    // check.
    EXPECT_TRUE(waitUntil([&] { return !windowTheme.dark(); }));
    // The dark preset was only a preview and never reached the file.
    EXPECT_EQ(savedFile()["workspaces"].toArray().at(1).toObject()["themeOverride"].toObject()["name"].toString(),
        "krellinLight");
}

TEST_F(SettingsWindow, CtrlNOpensTheAddWorkspaceDialogAndCreatesAnInactiveWorkspace)
{
    QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return find("addWorkspaceNameField") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return find("addWorkspaceNameField")->hasActiveFocus(); }));
    // Differs from the existing "Acme" only in case and outer spaces, and must still be refused as
    // a duplicate.
    typeText(" acme ");
    ASSERT_TRUE(waitUntil([&] { return find("addWorkspaceNameError") != nullptr; }));
    EXPECT_FALSE(find("addWorkspaceSubmit")->isEnabled());
    shot("add-workspace-duplicate");
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    typeText("Initech");
    click("presetChoice-krellinDark");
    ASSERT_TRUE(waitUntil([&] { return find("addWorkspaceSubmit")->isEnabled(); }));
    click("addWorkspaceSubmit");
    // The file is written some time after the click; the count goes from 2 to 3 when the new
    // workspace is stored.
    ASSERT_TRUE(waitUntil([&] { return savedFile()["workspaces"].toArray().size() == 3; }));
    const QJsonObject saved = savedFile();
    EXPECT_EQ(saved["workspaces"].toArray().at(2).toObject()["name"].toString(), "Initech");
    // Creating a workspace does not switch to it: Acme stays active.
    EXPECT_EQ(saved["activeWorkspaceId"].toString(), "wsa");
    // The dialog closes once the creation has finished.
    ASSERT_TRUE(waitUntil([&] { return find("addWorkspaceNameField") == nullptr; }));
}

TEST_F(SettingsWindow, DeletingThroughTheNameTypingDialogNeedsTheExactName)
{
    const QString folder = data.filePath("orvanta/workspaces/wsb");
    // Gives the workspace a recordings folder on disk, so the end of the test can show that
    // deleting the workspace leaves it alone.
    QDir().mkpath(folder + "/recordings");
    click("settingsHeaderButton");
    ASSERT_TRUE(waitUntil([&] { return find("settingsScreen") != nullptr && !navigatorBusy(); }));
    // Selects the workspace that is not active, since the delete button acts on the selected row.
    click("workspaceRail-wsb");
    click("deleteSelectedWorkspaceButton");
    ASSERT_TRUE(waitUntil([&] { return find("confirmNameField") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return find("confirmNameField")->hasActiveFocus(); }));
    // One letter in the wrong case is enough to keep the button disabled.
    typeText("globex");
    EXPECT_FALSE(find("deleteButton")->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    typeText("Globex");
    ASSERT_TRUE(waitUntil([&] { return find("deleteButton")->isEnabled(); }));
    shot("settings-delete-dialog");
    click("deleteButton");
    ASSERT_TRUE(waitUntil([&] { return savedFile()["workspaces"].toArray().size() == 1; }));
    EXPECT_EQ(savedFile()["workspaces"].toArray().at(0).toObject()["id"].toString(), "wsa");
    EXPECT_TRUE(QDir(folder + "/recordings").exists());
    EXPECT_TRUE(waitUntil([&] { return find("workspaceRail-wsb") == nullptr; }));
}
