// SPDX-License-Identifier: GPL-3.0-or-later
// The real presenter screen in a real window: a Markdown slot added through the add sheet
// (mouse and keyboard, the host's file panel scripted) reaches the stage, the edit sheet
// renames it, and saves to the file on disk reach the stage through the real watcher,
// keeping the reader's scroll position.
#include "bookmarks/bookmarkshandler.h"
#include "core/navigation/shellpages.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/theme/themeobject.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotwatcher.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/pixels.h"

#include "../presenter/countingtargets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::sceneRect;
using orvanta::test::waitUntil;

namespace {

// Plays the host's file panel without a dialog: pickFile hands back whatever the test last put in
// answer, whatever the request asks for, and an unset answer comes back as nullopt. Folder and
// image requests get nullopt.
struct OneFilePicker : host::FilePicker {
    std::optional<QString> answer;
    std::optional<QString> pickFolder(const host::FolderPickerRequest &) override { return std::nullopt; }
    std::optional<QString> pickImage(const host::ImagePickerRequest &) override { return std::nullopt; }
    std::optional<QString> pickFile(const host::FilePickerRequest &) override { return answer; }
};

// Truncates and rewrites the file in place. The bytes are on disk once f is closed by its
// destructor, so the caller may rely on them after the call. A failed ASSERT leaves only this
// helper, not the calling test.
void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Builds twelve sections of three paragraphs, with the marker in the first heading alone. Two
// versions therefore differ in that one line and keep the same height, which lets a scroll
// position be compared across a reload.
QByteArray longDocument(const QByteArray &marker)
{
    QByteArray text = "# " + marker + "\n\n";
    for (int i = 1; i <= 12; ++i) {
        text += "## Section " + QByteArray::number(i) + "\n\n";
        for (int p = 0; p < 3; ++p)
            text += "A paragraph of filler text that takes a few lines on the stage so that the document "
                    "is many screens long and scrolling has somewhere to go.\n\n";
    }
    return text;
}

// Walks the visual tree depth first, a parent before its children. It follows childItems rather
// than QObject children, because an item shown in the window need not be a QObject child of the
// root.
void visualItems(QQuickItem *root, QList<QQuickItem *> &out)
{
    out.append(root);
    for (QQuickItem *child : root->childItems())
        visualItems(child, out);
}

class SheetWindow : public testing::Test {
protected:
    // The order matters: environment first, then the scope and its overrides, then the workspace,
    // and the view last, because loading the screen starts using all of them. A failed ASSERT here
    // skips the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        // Set before the scope exists, so that storage paths resolved from this variable fall
        // inside the temporary folder and not in the user's own data.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<AppScope>();
        // The scope gets the app end of the messenger while the host handler below holds the other
        // end, so requests to the host stay in this process.
        HostEndpoint::install(*scope, messenger.app());
        AppScope::setCurrent(scope.get());
        scope->override<ActionTargets>(std::make_unique<orvanta::test::CountingTargets>());
        scope->get<ThemeSingleton>().setBlendDuration(0);
        // The configuration loads asynchronously; the workspace is created and made active only
        // after that has finished.
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
        workspace = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(workspace.id()));
        // Live reload runs for the whole run, as runApp starts it.
        scope->get<SlotWatcherProvider>();
        // The result is dropped on purpose: asking the scope for the provider is what brings it to
        // life.
        scope->get<HotReloadFlushListenerProvider>();

        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 800);
        scope->get<FrameScheduler>().attach(view.get());
        view->setSource(ShellPages::presenterScreen());
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->requestActivate();
        // Key events go to the focus item of an active window, so being exposed is not enough for
        // the typing in the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // The view goes first because its QML objects still use the scope; the current-scope pointer
    // is cleared once the scope is gone.
    void TearDown() override
    {
        view.reset();
        scope.reset();
        AppScope::setCurrent(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }

    // Both sheets use the same object names, such as slotSheetTitle. Since isVisible is false
    // under a hidden ancestor, the name resolves to the sheet that is open. Gives null when
    // nothing visible matches.
    QQuickItem *find(const QString &name) const
    {
        QList<QQuickItem *> all;
        visualItems(view->contentItem(), all);
        for (QQuickItem *i : all)
            if (i->objectName() == name && i->isVisible())
                return i;
        return nullptr;
    }
    // Searches QObject children whether visible or not, so a sheet is found before it has been
    // opened.
    QObject *sheet(const char *name) const { return view->rootObject()->findChild<QObject *>(name); }
    // Waits until the item is both visible and enabled, then clicks the middle of its scene
    // rectangle.
    void click(const QString &name)
    {
        QQuickItem *i = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (i = find(name)) != nullptr && i->isEnabled(); })) << name.toStdString();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(i).center());
    }
    // Sends one key click per character through toLatin1, so the text has to stay within Latin-1.
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    // Null while the slot stage has no stage item; documentView passes that null on, so both can
    // be polled.
    QQuickItem *stage() const
    {
        return view->rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
    }
    QQuickItem *documentView() const
    {
        QQuickItem *s = stage();
        return s ? s->property("documentView").value<QQuickItem *>() : nullptr;
    }
    // Unlike its neighbours this does not check for null: call it once stageShows has succeeded.
    QQuickItem *flickable() const { return documentView()->property("flickable").value<QQuickItem *>(); }
    // Gives an empty string until the text item exists, so a wait can poll it from the start. The
    // local view hides the window member of the same name.
    QString stageText() const
    {
        QQuickItem *view = documentView();
        QQuickItem *text = view ? view->findChild<QQuickItem *>("markdownText") : nullptr;
        if (!text)
            return {};
        return text->property("document").value<QTextDocument *>()->toPlainText();
    }
    // Checks the slot id as well as the text, so that another slot's document cannot satisfy the
    // wait.
    bool stageShows(const QString &slotId, const QString &needle) const
    {
        QQuickItem *s = stage();
        return s && s->property("slotId").toString() == slotId && stageText().contains(needle);
    }
    void screenshot(const QString &name)
    {
        // The condition is never true, so this runs the event loop for the full 150 ms and lets
        // the picture settle.
        waitUntil([] { return false; }, 150);
        const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        view->grabWindow().save(dir + "/" + name);
    }

    QTemporaryDir data;
    QTemporaryDir files;
    channel::Messenger messenger;
    QWindow hostWindow;
    // Owned by host, which wraps it in a unique_ptr on the next line; this raw pointer stays only
    // to script the answer. It must be declared before host, since members are initialised in
    // declaration order.
    OneFilePicker *picker = new OneFilePicker;
    host::BookmarksHandler host { messenger.host(), &hostWindow, std::unique_ptr<host::FilePicker>(picker) };
    std::unique_ptr<AppScope> scope;
    Workspace workspace;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(SheetWindow, AMarkdownSlotAddedThroughTheSheetIsOnStageAndFollowsItsFile)
{
    const QString doc = files.filePath("talk notes.md");
    write(doc, longDocument("First version"));
    // Set before the choose button is clicked, because the picker answers at once with what it
    // holds.
    picker->answer = doc;

    click("addSlotButton");
    QObject *add = sheet("addSlotSheet");
    ASSERT_TRUE(add);
    ASSERT_TRUE(waitUntil([&] { return add->property("opened").toBool(); }));
    EXPECT_EQ(find("slotSheetTitle")->property("text").toString(), "Add a slot");
    EXPECT_FALSE(find("slotSheetSave")->isEnabled());
    click("slotChooseFileButton");
    ASSERT_TRUE(waitUntil([&] { return find("slotPickedPath") != nullptr; }));
    EXPECT_EQ(find("slotPickedPath")->property("text").toString(), doc);
    // The proposed title comes from the file name: "talk notes.md" loses its extension and gains a
    // capital.
    EXPECT_EQ(find("slotTitleField")->property("text").toString(), "Talk notes");
    screenshot("slot-add-sheet.png");

    // Keyboard: a title typed over the proposed one, Return saves.
    click("slotTitleField");
    // Selecting all first makes the typed title replace the proposed one instead of adding to it.
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    typeText("Keynote");
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !add->property("visible").toBool(); }));
    const auto selected = scope->get<UserSelectedSlotIdProvider>().value();
    ASSERT_TRUE(selected);
    const auto slot = scope->get<SlotsProvider>().find(*selected);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->title(), "Keynote");
    EXPECT_EQ(slot->source(), doc);
    EXPECT_TRUE(slot->sourceBookmark().has_value()); // outside the storage folder
    ASSERT_TRUE(waitUntil([&] { return stageShows(slot->id(), "First version"); }));

    // A save on disk reaches the stage; the reader stays where they were.
    ASSERT_TRUE(waitUntil([&] { return flickable()->property("contentHeight").toDouble() > 2000; }));
    flickable()->setProperty("contentY", 900.0);
    orvanta::test::drainEvents();
    write(doc, longDocument("Second version"));
    ASSERT_TRUE(waitUntil([&] { return stageShows(slot->id(), "Second version"); }));
    // The position may be restored a little after the new text appears, so it is polled for up to
    // two seconds, within one pixel.
    ASSERT_TRUE(waitUntil([&] { return qAbs(flickable()->property("contentY").toDouble() - 900.0) < 1; }, 2000))
        << flickable()->property("contentY").toDouble();
    screenshot("slot-live-reload.png");

    // The edit sheet: a new title, saved with the mouse.
    QMetaObject::invokeMethod(sheet("editSlotSheet"), "openFor", Q_ARG(QVariant, slot->id()));
    QObject *edit = sheet("editSlotSheet");
    ASSERT_TRUE(waitUntil([&] { return edit->property("opened").toBool(); }));
    EXPECT_EQ(find("slotSheetTitle")->property("text").toString(), "Edit slot");
    click("slotTitleField");
    // End puts the cursor behind "Keynote", so typing " 2" gives "Keynote 2".
    QTest::keyClick(view.get(), Qt::Key_End);
    typeText(" 2");
    screenshot("slot-edit-sheet.png");
    click("slotSheetSave");
    ASSERT_TRUE(waitUntil([&] { return !edit->property("visible").toBool(); }));
    // The sheet can be gone before the list carries the saved title, so the provider is polled
    // too.
    ASSERT_TRUE(waitUntil([&] { return scope->get<SlotsProvider>().find(slot->id())->title() == "Keynote 2"; }));
}
