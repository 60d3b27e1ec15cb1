// SPDX-License-Identifier: GPL-3.0-or-later
// The real root page in a real window: splash, boot error, onboarding once, menus and
// key bindings per recording state, and the theme's pixels in a light and a dark preset.
#include "core/config/appconfig.h"
#include "core/navigation/rootnavigator.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/state/recordingstatenotifier.h"
#include "core/theme/previewthemeprovider.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"
#include "features/shell/application/orvantaapp.h"
#include "features/shell/application/shellconfigbinding.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/pixels.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta::app;
using orvanta::test::waitUntil;

using orvanta::test::distance;
using orvanta::test::inkIs;
using orvanta::test::sceneRect;

namespace {

/// Lets the test publish the configuration's state by hand.
class ManualBinding final : public ShellConfigBinding {
public:
    using ShellConfigBinding::ShellConfigBinding;
    // Only keeps the router. Nothing is loaded from the store here, so the page changes state just
    // when a test calls the router.
    void attach(ShellRouter &router) override { this->router = &router; }
    // Null until the page attaches itself while it loads. Not owned here.
    ShellRouter *router = nullptr;
};

// Creates the folder as well, because saving an image does not create missing folders.
QString screenshotDir()
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// Each test gets a fresh scope and window, and drives the shell through the manual binding's
// router. Real configuration loading is covered by the fixture further down.
class ShellWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        // The presenter screen reads the configuration store and the host's channels.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        HostEndpoint::install(scope, messenger.app());
        AppScope::setCurrent(&scope);
        // Must come before the page is loaded, or the page would attach to the normal binding. The
        // scope owns the object; the fixture keeps a plain pointer to it.
        binding = &scope.override<ShellConfigBinding>(std::make_unique<ManualBinding>(scope));
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1000, 700);
        // Theme changes then apply at once, so the pixel checks compare final colours.
        scope.get<ThemeSingleton>().setBlendDuration(0);
        scope.get<FrameScheduler>().attach(view.get());
        view->setSource(rootPageUrl());
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Every test here starts from this router, so stop early if the page did not attach it.
        ASSERT_TRUE(binding->router);
    }
    void TearDown() override
    {
        // The scope is a member and outlives this call, but the window has to go while the scope
        // is still the current one.
        view.reset();
        AppScope::setCurrent(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }

    // Searches the object tree by name and also finds hidden items, so a result does not mean that
    // the item is on screen.
    QQuickItem *item(const QString &name) const { return view->rootObject()->findChild<QQuickItem *>(name); }
    // Menus are popups and not visual items, hence the plain object type. Each call may delete
    // items that a rebuild has replaced, so look an entry up again and do not keep an old pointer.
    QObject *object(const QString &name) const
    {
        // Rebuilt menus leave their old items to deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->rootObject()->findChild<QObject *>(name);
    }
    bool shows(const QString &name) const
    {
        // Visibility includes the parents: an item inside a hidden page counts as not shown.
        auto *i = item(name);
        return i && i->isVisible();
    }
    QImage grab()
    {
        // Let pending frames land before grabbing.
        orvanta::test::waitUntil([] { return false; }, 150);
        return view->grabWindow();
    }
    // Counts the pages on the stack: 1 is the home alone, 2 is the home with one page pushed on
    // top.
    int stackDepth() const { return item("rootNavigator")->property("depth").toInt(); }
    QString stackTop() const
    {
        auto *top = item("rootNavigator")->property("currentItem").value<QQuickItem *>();
        // An empty stack gives an empty name, so a wait on a page name can poll early without a
        // crash.
        return top ? top->objectName() : QString();
    }

    // Members are destroyed in reverse order: the window, then the scope, then the messenger its
    // host endpoint was installed with, and the data folder last.
    QTemporaryDir data;
    orvanta::channel::Messenger messenger;
    AppScope scope;
    ManualBinding *binding = nullptr;
    std::unique_ptr<QQuickView> view;
};

// The preset must be registered, as the lookup result is used unchecked.
QColor tokenColor(const char *preset, Token t)
{
    return QColor::fromRgba((*ThemePresetRegistry::byName(preset)->tokens)[t]);
}

// The theme override sits on the workspace, so the workspace has to be listed and also be the
// active one, "w1" in both places.
AppConfig activePreset(const char *key)
{
    const Workspace w({ .id = "w1", .name = "Acme", .themeOverride = ThemeOverride::preset(QString::fromLatin1(key)) });
    return AppConfig({ .workspaces = { w }, .activeWorkspaceId = QString("w1") });
}

} // namespace

TEST_F(ShellWindow, SplashWhileLoading)
{
    binding->router->showLoading();
    ASSERT_TRUE(waitUntil([&] { return shows("bootSplash"); }));
    EXPECT_TRUE(item("bootSplashIndicator")->property("running").toBool());
    const QImage shot = grab();
    const QRect splash = sceneRect(item("bootSplash"));
    // Samples 5 pixels inside the bottom left corner, away from the indicator.
    EXPECT_EQ(QColor(shot.pixel(splash.left() + 5, splash.bottom() - 5)), tokenColor("krellinLight", Token::surface));
}

TEST_F(ShellWindow, BootErrorShowsTheFailureText)
{
    const QString parserMessage = QStringLiteral(
        "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - "
        "invalid literal; last read: 'n'");
    binding->router->showError(parserMessage);
    ASSERT_TRUE(waitUntil([&] { return shows("bootError"); }));
    EXPECT_EQ(item("bootErrorTitle")->property("text").toString(), "Configuration error");
    // The parser's message must arrive whole, with its brackets and quotes, so that the user can
    // find the broken spot.
    EXPECT_EQ(item("bootErrorText")->property("text").toString(), parserMessage);
    // The message is long; it has to wrap inside the card and not stretch it across the 1000 pixel
    // window.
    EXPECT_LE(item("bootErrorCard")->width(), 400);

    const QImage shot = grab();
    shot.save(screenshotDir() + "/boot-error.png");
    const QRect page = sceneRect(item("bootError"));
    EXPECT_EQ(QColor(shot.pixel(page.left() + 5, page.bottom() - 5)), tokenColor("krellinLight", Token::surface));
    const QColor card = tokenColor("krellinLight", Token::surfaceContainer);
    // 20 pixels in from the corner is past the card's edge but not yet on its content.
    EXPECT_EQ(QColor(shot.pixel(sceneRect(item("bootErrorCard")).topLeft() + QPoint(20, 20))), card);
    // Icon and text edges are smoothed, so no fixed pixel is sure to have the full colour. These
    // checks look at the whole area, given the card's colour as background and the token as ink.
    EXPECT_TRUE(inkIs(shot, sceneRect(item("bootErrorIcon")), card, tokenColor("krellinLight", Token::recording)))
        << "error icon in the recording colour";
    EXPECT_TRUE(inkIs(shot, sceneRect(item("bootErrorTitle")), card, tokenColor("krellinLight", Token::onSurface)));
    EXPECT_TRUE(
        inkIs(shot, sceneRect(item("bootErrorText")), card, tokenColor("krellinLight", Token::onSurfaceVariant)));
}

TEST_F(ShellWindow, OnboardingPushedOnceEvenWhenPublishedAgain)
{
    // The first argument says whether there are workspaces, the second whether onboarding is due.
    // This pair is the first-run state.
    binding->router->showData(false, true);
    ASSERT_TRUE(waitUntil([&] { return stackTop() == "OnboardingScreen"; }));
    // Each repeat gets 100 ms to take effect, so that a wrong second page would have time to
    // appear before the depth is checked.
    for (int i = 0; i < 3; ++i) {
        binding->router->showData(false, true);
        orvanta::test::waitUntil([] { return false; }, 100);
    }
    // The state was published four times in all. A push for each would make the depth 5; the home
    // and one onboarding page make 2.
    EXPECT_EQ(stackDepth(), 2);
    EXPECT_EQ(item("routedContent")->property("source").toUrl().fileName(), "NoWorkspacesHome.qml");

    // A workspace appears: the presenter screen replaces the home; a later first-run
    // state pushes onboarding again.
    QQmlExpression pop(qmlContext(view->rootObject()), view->rootObject(), QStringLiteral("rootNavigator.pop(null)"));
    // Popping to null removes every page above the first one, as finishing onboarding would leave
    // the stack.
    pop.evaluate();
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
    // Leaving the first-run state is what allows onboarding to be pushed again below.
    binding->router->showData(true, false);
    ASSERT_TRUE(waitUntil(
        [&] { return item("routedContent")->property("source").toUrl().fileName() == "PresenterScreen.qml"; }));
    binding->router->showData(false, true);
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 2 && stackTop() == "OnboardingScreen"; }));
}

TEST_F(ShellWindow, ASnackBarShowsAboveEveryPageAndOutlivesIt)
{
    binding->router->showData(false, true);
    ASSERT_TRUE(waitUntil([&] { return stackTop() == "OnboardingScreen"; }));
    auto &notices = scope.get<NoticeQueue>();
    // Raised while onboarding is on top, so that this page can then be removed underneath the bar.
    notices.showSnackBar(QStringLiteral("Settings saved"));
    ASSERT_TRUE(waitUntil([&] { return shows("snackBar"); }));
    EXPECT_EQ(item("snackBarText")->property("text").toString(), "Settings saved");

    // The page that raised it goes; the snack bar stays, drawn over what is below.
    QQmlExpression pop(qmlContext(view->rootObject()), view->rootObject(), QStringLiteral("rootNavigator.pop(null)"));
    pop.evaluate();
    ASSERT_TRUE(waitUntil([&] { return stackDepth() == 1; }));
    // Checked without waiting: the bar must still be there, not come back.
    EXPECT_TRUE(shows("snackBar"));
    // During the fade the bar mixes with the page below, so its colour is exact only at full
    // opacity.
    ASSERT_TRUE(waitUntil([&] { return item("snackBar")->opacity() == 1.0; }));
    const QImage shot = grab();
    shot.save(screenshotDir() + "/snack-bar.png");
    const QRect bar = sceneRect(item("snackBar"));
    // The bar is inverted: it uses the theme's text colour as its background. The sample is 4
    // pixels from the left edge at half height, before the text begins.
    EXPECT_EQ(QColor(shot.pixel(bar.left() + 4, bar.center().y())), tokenColor("krellinLight", Token::onSurface));

    // An error snack bar waits its turn and then shows on the error colour.
    notices.showErrorSnackBar(QStringLiteral("Could not switch workspace."));
    // The new notice is queued and does not replace the one on show.
    EXPECT_EQ(item("snackBarText")->property("text").toString(), "Settings saved");
    notices.dismissSnackBar();
    ASSERT_TRUE(
        waitUntil([&] { return item("snackBarText")->property("text").toString() == "Could not switch workspace."; }));
    ASSERT_TRUE(waitUntil([&] { return item("snackBar")->opacity() == 1.0; }));
    const QImage errorShot = grab();
    // The error variant takes its background from the recording token.
    EXPECT_EQ(QColor(errorShot.pixel(sceneRect(item("snackBar")).left() + 4, sceneRect(item("snackBar")).center().y())),
        tokenColor("krellinLight", Token::recording));
    notices.dismissSnackBar();
    // The queue is now empty, so no further bar follows.
    ASSERT_TRUE(waitUntil([&] { return !shows("snackBar"); }));
}

TEST_F(ShellWindow, MenusFollowTheRecordingState)
{
    binding->router->showData(true, false);
    auto &recording = scope.get<RecordingStateNotifier>();
    // One row per step: the state to enter, the toggle's label in it, and whether New Workspace
    // and Stop Recording are enabled.
    struct Case {
        RecState state;
        const char *toggle;
        bool newWorkspace, stop;
    } cases[] = {
        // New Workspace is blocked like its shortcut while a recording runs or is paused.
        { RecState::idle, "Start Recording", true, false },
        { RecState::recording, "Pause Recording", false, true },
        { RecState::paused, "Resume Recording", false, true },
        { RecState::idle, "Start Recording", true, false },
    };
    // The rows build on each other: the paused row follows the recording row, so it pauses a
    // running recording, and the last row checks the way back to idle.
    for (const auto &c : cases) {
        c.state == RecState::recording    ? recording.start()
            : c.state == RecState::paused ? recording.pause()
                                          : recording.stop();
        // The toggle's label is part of its object name. Once the new label can be found, the menu
        // has caught up with the state and the other entries can be checked.
        ASSERT_TRUE(waitUntil([&] { return object(QStringLiteral("menuItem:") + c.toggle) != nullptr; })) << c.toggle;
        EXPECT_EQ(object("menuItem:New Workspace")->property("enabled").toBool(), c.newWorkspace) << c.toggle;
        EXPECT_EQ(object("menuItem:Stop Recording")->property("enabled").toBool(), c.stop) << c.toggle;
        EXPECT_TRUE(object(QStringLiteral("menuItem:") + c.toggle)->property("enabled").toBool());
    }
    // Clears away the menus left from the rebuilds above, which would otherwise appear in the list
    // a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList titles;
    for (auto *m : view->rootObject()->findChildren<QObject *>())
        if (m->objectName().startsWith("menu:"))
            titles << m->objectName();
    // The comparison includes the order, so this also fixes the sequence of the menus.
    EXPECT_EQ(titles, (QStringList { "menu:File", "menu:View", "menu:Recording", "menu:Window" }));

    recording.start();
    ASSERT_TRUE(waitUntil([&] { return object("menuItem:Pause Recording") != nullptr; }));
    QObject *menu = object("menu:Recording");
    // Called by name, because the popup's C++ class is not part of Qt's public headers.
    QMetaObject::invokeMethod(menu, "open");
    // Becomes true only when the opening transition is over, so the screenshot shows the complete
    // menu.
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    grab().save(screenshotDir() + "/menu-recording.png");
    QMetaObject::invokeMethod(menu, "close");
    // Back to idle, so that the toggle is called Start Recording again for the step below.
    recording.stop();

    // Choosing the toggle item runs the same action as the key.
    QMetaObject::invokeMethod(object("menuItem:Start Recording"), "triggered");
    EXPECT_EQ(recording.value(), RecState::recording);
}

TEST_F(ShellWindow, TheSharedToolTipShowsPlainText)
{
    // Attached tooltips carry slot titles and paths: their one shared instance never
    // interprets markup.
    QQmlExpression expression(qmlContext(view->rootObject()), view->rootObject(),
                              QStringLiteral("ToolTip.toolTip.contentItem.textFormat === Text.PlainText"));
    EXPECT_TRUE(expression.evaluate().toBool());
    // An expression that fails to evaluate also reads as false. This check tells a broken
    // expression from a tooltip with the wrong text format.
    EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
}

TEST_F(ShellWindow, NoCommandsOnTheBootErrorOrSplash)
{
    auto &recording = scope.get<RecordingStateNotifier>();
    binding->router->showError("broken");
    ASSERT_TRUE(waitUntil([&] { return shows("bootError"); }));
    // The menus follow the router's state with a delay, so wait for one entry before checking the
    // others.
    ASSERT_TRUE(waitUntil([&] { return !object("menuItem:Toggle Sidebar")->property("enabled").toBool(); }));
    EXPECT_FALSE(object("menuItem:Start Recording")->property("enabled").toBool());
    // Quit is the exception: the user must be able to leave a window that cannot start.
    EXPECT_TRUE(object("menuItem:Quit")->property("enabled").toBool());
    QTest::keyClick(view.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(recording.value(), RecState::idle) << "nothing runs behind the boot error";
    // The same key is tried again with data shown. This proves that the boot error blocked it, and
    // that the key press itself works.
    binding->router->showData(true, false);
    ASSERT_TRUE(waitUntil([&] { return object("menuItem:Toggle Sidebar")->property("enabled").toBool(); }));
    QTest::keyClick(view.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(recording.value(), RecState::recording);
}

TEST_F(ShellWindow, KeysDispatchThroughTheRootFocus)
{
    binding->router->showData(true, false);
    auto &recording = scope.get<RecordingStateNotifier>();
    ASSERT_TRUE(waitUntil([&] { return item("AppRootFocus")->hasActiveFocus(); })) << "focus before any click";
    // The key starts, pauses and then resumes. It never returns to idle, which takes the separate
    // stop key below.
    const RecState expected[] = { RecState::recording, RecState::paused, RecState::recording };
    for (RecState s : expected) {
        QTest::keyClick(view.get(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(recording.value(), s);
    }
    QTest::keyClick(view.get(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(recording.value(), RecState::idle);
}

// Runs the page test once for each preset in the list below, each time with a fresh window.
class ThemedPage : public ShellWindow, public testing::WithParamInterface<const char *> { };

TEST_P(ThemedPage, PixelsComeFromTheTokens)
{
    const char *preset = GetParam();
    // The manual binding loads no configuration, so the preset is handed directly to the theme
    // provider. Doing it before the page is shown means that the page starts in the right colours.
    scope.get<PreviewThemeProvider>().setSavedConfiguration(activePreset(preset));
    binding->router->showData(true, false);
    ASSERT_TRUE(waitUntil([&] { return shows("PresenterScreen"); }));
    // Dark mode is derived from the preset's name: krellinDark expects true, macOSHigLight false.
    // A preset added to the list has to follow this ending.
    EXPECT_EQ(scope.get<ThemeSingleton>().dark(), QString(preset).endsWith("Dark"));
    // The webcam bubble floats over the empty stage's text in this small window: hide it.
    auto *screenState = view->rootObject()->findChild<QObject *>("presenterScreenState");
    ASSERT_TRUE(screenState);
    // This is a toggle, so it relies on the webcam being shown at the start. The wait below fails
    // if it was hidden.
    QMetaObject::invokeMethod(screenState, "toggleWebcam");
    ASSERT_TRUE(waitUntil([&] { return !screenState->property("webcamShown").toBool(); }));
    const QImage shot = grab();
    shot.save(screenshotDir() + QStringLiteral("/themed-%1.png").arg(preset));
    // No workspace is loaded: the stage is the empty stage.
    const QRect stage = sceneRect(item("stageArea"));
    // Two samples on opposite sides of the stage, clear of the centred text, so that a background
    // covering only part of it is noticed.
    EXPECT_EQ(QColor(shot.pixel(stage.left() + 5, stage.bottom() - 5)), tokenColor(preset, Token::surface));
    EXPECT_EQ(QColor(shot.pixel(stage.right() - 5, stage.top() + 80)), tokenColor(preset, Token::surface));
    const QColor surface = tokenColor(preset, Token::surface);
    EXPECT_TRUE(inkIs(shot, sceneRect(item("emptyStageTitle")), surface, tokenColor(preset, Token::onSurface)))
        << "title in onSurface";
    EXPECT_TRUE(inkIs(shot, sceneRect(item("emptyStageBody")), surface, tokenColor(preset, Token::bodyText)))
        << "body in bodyText";
    // The menu bar sits on the page background too.
    const QRect bar = sceneRect(item("appMenuBar"));
    // Sampled at the far right end, where the bar has no menu titles.
    EXPECT_EQ(QColor(shot.pixel(bar.right() - 5, bar.center().y())), tokenColor(preset, Token::surface));
}

// Two light and two dark presets, from more than one family, so that a colour fixed in the QML
// would show up.
INSTANTIATE_TEST_SUITE_P(
    Presets, ThemedPage, testing::Values("krellinLight", "krellinDark", "macOSHigLight", "monochromeDark"));

namespace {

/// The root page on the real configuration store, reading config.json from a private
/// data folder.
class RealConfigWindow : public testing::Test {
protected:
    // A separate call and not SetUp, because each test chooses its own file content before the
    // page loads. A failed assertion in here returns to the test, which then continues.
    void start(const QByteArray &configJson)
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        HostEndpoint::install(scope, messenger.app());
        QDir().mkpath(home.filePath("orvanta"));
        // A null array means that no file is written, which is the first run. An empty array that
        // is not null would still create an empty file.
        if (!configJson.isNull()) {
            QFile f(home.filePath("orvanta/config.json"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, so its content is on disk before the
            // page loads.
            f.write(configJson);
        }
        AppScope::setCurrent(&scope);
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1000, 700);
        scope.get<FrameScheduler>().attach(view.get());
        scope.get<ThemeSingleton>().setBlendDuration(0);
        view->setSource(rootPageUrl());
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        // Exposure is enough here: these tests send no keys and so need no active window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        view.reset();
        AppScope::setCurrent(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }
    QQuickItem *item(const QString &name) const { return view->rootObject()->findChild<QQuickItem *>(name); }
    QString stackTop() const
    {
        auto *top = item("rootNavigator")->property("currentItem").value<QQuickItem *>();
        return top ? top->objectName() : QString();
    }

    // Declared first and so destroyed last: the folder is removed only after the window and the
    // scope that use it.
    QTemporaryDir home;
    orvanta::channel::Messenger messenger;
    AppScope scope;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(RealConfigWindow, ConfigThatIsNotJsonShowsTheParserMessage)
{
    start("this is { not json");
    // The error page is created only after the file has been read, so the item can still be null
    // in the first rounds.
    ASSERT_TRUE(waitUntil([&] { return item("bootError") && item("bootError")->isVisible(); }));
    const QString shown = item("bootErrorText")->property("text").toString();
    // The page shows the notifier's text unchanged; the next check makes sure that this is the
    // parser's own message and not a general one.
    EXPECT_EQ(shown, scope.get<AppConfigNotifier>().errorText());
    EXPECT_TRUE(shown.contains("parse error")) << shown.toStdString();
    EXPECT_EQ(item("bootErrorTitle")->property("text").toString(), "Configuration error");
    view->grabWindow().save(screenshotDir() + "/boot-error-real.png");
}

TEST_F(RealConfigWindow, FirstRunShowsHomeWithOnboardingOnTop)
{
    // Null content: the data folder exists but has no config.json.
    start(QByteArray());
    ASSERT_TRUE(waitUntil([&] { return stackTop() == "OnboardingScreen"; }));
    EXPECT_EQ(item("routedContent")->property("source").toUrl().fileName(), "NoWorkspacesHome.qml");
    // The home and one onboarding page above it.
    EXPECT_EQ(item("rootNavigator")->property("depth").toInt(), 2);

    // The configuration is published again while onboarding is open: no second push.
    auto &config = scope.get<AppConfigNotifier>();
    for (int i = 0; i < 3; ++i) {
        // A different value each time, still without workspaces and with onboarding on.
        const AppConfig again = AppConfig::firstRun().copyWith({ .globalSettings
            = GlobalSettings({ .presenterIdentity = PresenterIdentity({ .displayName = QString::number(i) }) }) });
        // Waits for the save to finish first, then leaves 100 ms for a wrong second push to show.
        // The display names "0", "1" and "2" keep the saved values different.
        orvanta::test::awaitTask(config.save(again));
        orvanta::test::waitUntil([] { return false; }, 100);
    }
    EXPECT_EQ(item("rootNavigator")->property("depth").toInt(), 2);

    // A workspace is saved: the presenter screen replaces the home.
    const Workspace w({ .id = "w1", .name = "Acme" });
    // Goes through the real store, so the change of home is triggered by the published
    // configuration and not by a direct call to the router.
    orvanta::test::awaitTask(config.save(AppConfig({ .workspaces = { w }, .activeWorkspaceId = QString("w1") })));
    // Only the routed content at the bottom of the stack is checked here, not whether onboarding
    // is still open above it.
    ASSERT_TRUE(waitUntil(
        [&] { return item("routedContent")->property("source").toUrl().fileName() == "PresenterScreen.qml"; }));
}
