// SPDX-License-Identifier: GPL-3.0-or-later
// The onboarding screens in the real root page and window, driven with the keyboard only,
// against the real configuration store and the real host permission and bookmark handlers
// (the folder panel is scripted). Saves a screenshot of each step in a light and a dark
// preset under ./screenshots.
#include "bookmarks/bookmarkshandler.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"
#include "features/onboarding/application/onboardingnotifier.h"
#include "features/shell/application/shellconfigbinding.h"
#include "features/shell/application/shellrouter.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "permissions/microphoneprobe.h"
#include "permissions/permissionshandler.h"
#include "support/eventloop.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::waitUntil;

namespace {

// Walks the four-step first-run setup in a real window, mostly by key presses, and checks what the
// user sees and what is saved. SetUp links the app scope and two host handlers through one
// messenger, loads the root page, then asks the captured router for the first-run screen. The
// tests press a key and wait for the focused item's name, since focus arrives later than the step
// number. Data lives in a temporary directory that must be in the environment before the
// configuration is read. Each test runs once per preset.
class ManualBinding final : public ShellConfigBinding {
public:
    using ShellConfigBinding::ShellConfigBinding;
    // Only the address is kept, so the router is not owned here. SetUp calls showData through it,
    // which requires that loading the root page has attached it by then; until that moment it is
    // null.
    void attach(ShellRouter &r) override { router = &r; }
    ShellRouter *router = nullptr;
};

/// The folder panel answers with one folder.
struct ScriptedPicker : host::FilePicker {
    QString folder;
    int asked = 0;
    std::optional<QString> pickFolder(const host::FolderPickerRequest &) override
    {
        // Counted so that a test can tell one opening of the panel from several for the same key
        // press.
        ++asked;
        return folder;
    }
    std::optional<QString> pickImage(const host::ImagePickerRequest &) override { return std::nullopt; }
};

QString screenshotDir()
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

class OnboardingWindow : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so everything
        // reset there has to cope with not having been created.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        // Set before the endpoint is installed and the page loaded, so the configuration is read
        // and written inside the temporary directory; the first test looks for it there as
        // orvanta/config.json.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        HostEndpoint::install(scope, messenger.app());
        auto picker = std::make_unique<ScriptedPicker>();
        picker->folder = folder.path();
        // Taken before the unique_ptr is moved into the handler, because get() would return null
        // afterwards. The member needs this-> since the local variable has the same name.
        this->picker = picker.get();
        bookmarks = std::make_unique<host::BookmarksHandler>(messenger.host(), &hostWindow, std::move(picker));
        permissions = std::make_unique<host::PermissionsHandler>(messenger.host(), &hostWindow);
        AppScope::setCurrent(&scope);
        // The replacement has to be registered before setSource, otherwise the page would be built
        // with another binding and the router would never reach the fixture.
        binding = &scope.override<ShellConfigBinding>(std::make_unique<ManualBinding>(scope));
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1100, 860);
        auto &theme = scope.get<ThemeSingleton>();
        theme.setBlendDuration(0);
        scope.get<FrameScheduler>().attach(view.get());
        view->setSource(rootPageUrl());
        // value(0) gives a default error when the list is empty, so the message can be built
        // whatever the status is.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        ASSERT_TRUE(waitUntil([&] { return !scope.get<AppConfigNotifier>().isLoading(); }));
        // The result of byName is dereferenced directly, so each test parameter must be the name
        // of a registered preset.
        theme.setTarget(ThemePresetRegistry::byName(GetParam())->tokens);
        binding->router->showData(false, true); // first run
        // The common starting point of the tests: typing goes straight into the display name input
        // without a Tab first.
        ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "displayNameInput"; }));
    }
    void TearDown() override
    {
        // The view goes first because its items use the scope and talk to the handlers. The scope
        // itself is a member and outlives this method, so it is only taken out of the current slot
        // here.
        view.reset();
        permissions.reset();
        bookmarks.reset();
        AppScope::setCurrent(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }

    /// An item by name in the visual tree (pages on the navigator are not QObject children).
    static QQuickItem *find(QQuickItem *root, const QString &name)
    {
        // Depth first, parent before children, so with duplicate names the first in child order
        // wins. Hidden items are found too, which is why callers ask for isVisible() separately.
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &name) const
    {
        // The visual tree is searched first; the QObject search catches items that do not hang
        // below the content item at the moment. The result is null when both fail.
        if (QQuickItem *found = find(view->contentItem(), name))
            return found;
        return view->rootObject()->findChild<QQuickItem *>(name);
    }
    QQuickItem *focused() const { return view->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    int step() { return scope.get<OnboardingNotifier>().stepIndex(); }
    void key(Qt::Key k) { QTest::keyClick(view.get(), k); }
    void type(const QString &text)
    {
        // toLatin1() gives 0 for a character outside Latin-1, so the text passed in must stay
        // within that set.
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    /// Tabs until the focused item has this name (at most 20 presses).
    bool tabTo(const QString &name)
    {
        // The name is tested before each press, so nothing is pressed when the item already has
        // the focus. The comparison after the loop also covers the case where the twentieth press
        // gets there.
        for (int i = 0; i < 20 && focusedName() != name; ++i)
            key(Qt::Key_Tab);
        return focusedName() == name;
    }
    /// The steps' cross-fade is over: the current step is opaque and no other one shows.
    bool crossFadeDone()
    {
        // With step() at 1, the result is false while step1 has opacity 0.6 or while step0 is
        // still visible. A page that is not found is passed over, so after the screen has closed
        // the answer is true at once and shoot() also works on the home page.
        for (int i = 0; i < 4; ++i) {
            const QQuickItem *page = item(QStringLiteral("step%1").arg(i));
            if (page && (i == step() ? page->opacity() < 1.0 : page->isVisible()))
                return false;
        }
        return true;
    }
    void shoot(const char *what)
    {
        // An expectation and not an assertion, so after a timeout the picture is still saved and
        // shows where the fade stopped.
        EXPECT_TRUE(waitUntil([&] { return crossFadeDone(); }, 30000));
        view->grabWindow().save(screenshotDir() + QStringLiteral("/onboarding-%1-%2.png").arg(GetParam(), what));
    }
    /// Every button, input and chip in the current step and the chrome names itself.
    void expectAccessibleNames()
    {
        QAccessible::setActive(true);
        const auto screen = item("OnboardingScreen");
        // An assertion in a helper leaves only the helper; the calling test carries on after it.
        ASSERT_TRUE(screen);
        QList<QQuickItem *> all;
        // Held in a std::function because the lambda calls itself by name.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *i) {
            all.append(i);
            for (QQuickItem *c : i->childItems())
                collect(c);
        };
        collect(screen);
        for (QQuickItem *i : all) {
            // isVisible() also reflects hidden ancestors, so the controls of the other steps drop
            // out. The rest counts if Tab reaches it or if it is a button, even one outside the
            // Tab chain.
            if (!i->isVisible() || !(i->activeFocusOnTab() || i->inherits("QQuickAbstractButton")))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(i);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << i->metaObject()->className() << " " << i->objectName().toStdString();
        }
    }

    QTemporaryDir data, folder;
    channel::Messenger messenger;
    QWindow hostWindow;
    // Ownership passes to the bookmarks handler in SetUp; this pointer is for reading the count
    // while that handler lives.
    ScriptedPicker *picker = nullptr;
    std::unique_ptr<host::BookmarksHandler> bookmarks;
    std::unique_ptr<host::PermissionsHandler> permissions;
    // Declared after the messenger and so destroyed before it, as the endpoint installed in the
    // scope was given the messenger's app side.
    AppScope scope;
    ManualBinding *binding = nullptr;
    std::unique_ptr<QQuickView> view;
};

} // namespace

// Goes through identity, workspace, permissions and summary in order, and checks that the
// configuration file appears only after the last button.
TEST_P(OnboardingWindow, KeyboardAloneCompletesTheFlow)
{
    const QString configFile = data.filePath("orvanta/config.json");
    shoot("1-identity-empty");
    type("Jordan Avery");
    key(Qt::Key_Return); // moves to the title
    EXPECT_EQ(focusedName(), "titleInput");
    type("Consultant");
    ASSERT_TRUE(tabTo("nextButton"));
    shoot("1-identity");
    expectAccessibleNames();
    key(Qt::Key_Return);
    // The step number changes within the key press, so it is checked without waiting. The focus
    // follows later and needs the wait below.
    ASSERT_EQ(step(), 1);

    ASSERT_TRUE(waitUntil([&] { return focusedName() == "workspaceNameInput"; }));
    shoot("2-workspace-empty");
    ASSERT_TRUE(item("workspaceIncomplete"));
    EXPECT_TRUE(item("workspaceIncomplete")->isVisible());
    type("Acme Corp");
    key(Qt::Key_Return); // moves to the folder button
    EXPECT_EQ(focusedName(), "folderButton");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item("folderPath") && item("folderPath")->isVisible(); }));
    // One key press opened the panel exactly once.
    EXPECT_EQ(picker->asked, 1);
    // The hint was visible with both fields empty and goes once a name and a folder are given.
    EXPECT_FALSE(item("workspaceIncomplete")->isVisible());
    // The dark card is chosen in both preset runs, so the summary text checked later is the same
    // for each.
    ASSERT_TRUE(tabTo("themeCard:krellinDark"));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo("nextButton"));
    shoot("2-workspace");
    expectAccessibleNames();
    key(Qt::Key_Return);
    ASSERT_EQ(step(), 2);

    // Each answer moves the keyboard to the next row's control, then to Next.
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "permissionPrimary0"; }));
    shoot("3-permissions-empty");
    expectAccessibleNames();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "permissionPrimary1"; }));
    key(Qt::Key_Return); // the microphone: answered once the input was tried
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "permissionPrimary2"; }, 10000));
    // The third permission is declined through its skip button, which shows that a step can be
    // finished without granting everything.
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "permissionSkip2");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "nextButton"; }));
    shoot("3-permissions");
    EXPECT_FALSE(QFile::exists(configFile)); // nothing written before "Start recording"
    key(Qt::Key_Return);
    ASSERT_EQ(step(), 3);

    ASSERT_TRUE(waitUntil([&] { return focusedName() == "startRecordingButton"; }));
    EXPECT_EQ(item("summaryTheme")->property("text").toString(), "Krellin Dark");
    EXPECT_EQ(item("summaryPresenter")->property("text").toString(), "Jordan Avery");
    shoot("4-completion");
    expectAccessibleNames();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item("OnboardingScreen"); }, 10000)) << "the screen closes";
    // Read only after the screen has closed, when the new workspace is in the loaded state. The
    // reference is used at once and not kept across further changes.
    const AppConfig &config = *scope.get<AppConfigNotifier>().state().data();
    ASSERT_EQ(config.workspaces().size(), 1);
    EXPECT_EQ(config.workspaces().first().name(), "Acme Corp");
    EXPECT_EQ(config.activeWorkspaceId(), config.workspaces().first().id());
    EXPECT_EQ(config.globalSettings().presenterIdentity()->displayName(), "Jordan Avery");
}

// The screen is closed and opened again within one scope, so this covers a draft held in memory,
// not one read back after a restart.
TEST_P(OnboardingWindow, DiscardAndExitKeepsTheStateForTheNextStart)
{
    // The title is left empty on purpose: a name alone is enough to go on to the workspace step.
    type("Jordan");
    ASSERT_TRUE(tabTo("nextButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "workspaceNameInput"; }));
    ASSERT_TRUE(tabTo("cancelSetupButton"));
    key(Qt::Key_Return);
    // The dialog opens with the focus on the button that keeps the setup, so discarding takes a
    // Tab before Return.
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "cancelDialogKeep"; }));
    shoot("cancel-dialog");
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "cancelDialogDiscard");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item("OnboardingScreen"); }));
    ASSERT_TRUE(waitUntil([&] { return item("startOnboardingButton") != nullptr; }));
    shoot("0-no-workspaces-home");
    // The focus is set directly here, as the way to this button by Tab is not what the test is
    // about.
    item("startOnboardingButton")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item("OnboardingScreen") != nullptr; }));
    EXPECT_EQ(step(), 1); // where it was left
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "workspaceNameInput"; }));
    ASSERT_TRUE(tabTo("backButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "displayNameInput"; }));
    EXPECT_EQ(focused()->property("text").toString(), "Jordan"); // inputs start with the draft
}

// Applies to every TEST_P of the fixture, including the one defined below it: three tests with two
// presets make six runs.
INSTANTIATE_TEST_SUITE_P(Presets, OnboardingWindow, testing::Values("krellinLight", "krellinDark"));

TEST_P(OnboardingWindow, RefusedMicrophoneOffersSettingsAndTryAgain)
{
    // A microphone that does not open: the host answers "denied".
    host::PermissionsHandler::Options options;
    // The function that would open the input reports failure for whatever device it gets, so the
    // result does not depend on the machine's hardware.
    options.microphone
        = host::MicrophoneProbe(host::MicrophoneProbe::kDefaultLimit, [](const QAudioDevice &) { return false; });
    // The old handler is destroyed before the new one is built, so two handlers never share the
    // messenger's host side.
    permissions.reset();
    permissions = std::make_unique<host::PermissionsHandler>(messenger.host(), &hostWindow, std::move(options));
    auto &notifier = scope.get<OnboardingNotifier>();
    // Called on the notifier itself, next() moves on although the name and workspace fields are
    // still empty, so two calls lead to the permissions step.
    notifier.next();
    notifier.next();
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "permissionPrimary0"; }));
    // The rows arrive with the host's first answers and the step cross-fades in: tab only
    // once both are done, or the chain still holds the page below.
    ASSERT_TRUE(waitUntil([&] { return item("permissionPrimary1") && item("permissionPrimary1")->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return crossFadeDone(); }, 30000));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab); // past the screen row's chip to the microphone's Request
    ASSERT_EQ(focusedName(), "permissionPrimary1");
    key(Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return item("permissionOpenSettings1") && item("permissionOpenSettings1")->isVisible(); }));
    EXPECT_TRUE(item("permissionRetry1")->isVisible());
    EXPECT_EQ(item("permissionChip1")->property("label").toString(), "Denied");
    shoot("3-permissions-denied");
}
