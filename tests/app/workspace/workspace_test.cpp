// SPDX-License-Identifier: GPL-3.0-or-later
// Workspaces against the real configuration store and the real host bookmark handler.
#include "bookmarks/bookmarkshandler.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"
#include "features/workspace/application/nametypeconfirmation.h"
#include "features/workspace/application/workspacedeleter.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/liveconfig.h"
#include "support/eventloop.h"
#include "support/smalldisk.h"

#include <orvanta/channel/channelnames.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using channel::MethodCall;
using channel::MethodResultSink;
using channel::Value;
using channel::ValueMap;

using orvanta::test::expectThrows;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file fails the text
// comparisons below just as an empty one does.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Members used in the tests but not declared here, such as scope, data, host, config() and
// current(), come from LiveConfig. GoogleTest builds a new fixture for each test, so userFolder
// starts empty every time and is removed with the fixture.
struct Workspaces : orvanta::test::LiveConfig {
    QTemporaryDir userFolder;

    WorkspaceRepo &repo() { return scope->get<WorkspaceRepo>(); }
    // Waits for the repository's task, so tests can use the stored workspace at once. Tests of
    // refused names call repo().create themselves, because expectThrows takes the task.
    Workspace create(const QString &name, std::optional<QString> folder = std::nullopt)
    {
        return orvanta::test::awaitTask(repo().create(name, folder, "slate"));
    }
};

} // namespace

TEST_F(Workspaces, CreateWithoutFolderLaysOutTheDefaultFolder)
{
    const Workspace w = create("  Acme Corp ");
    EXPECT_EQ(w.name(), "Acme Corp");
    EXPECT_FALSE(w.storageFolderBookmark().has_value());
    // The default folder is named after the workspace id, not after its display name.
    const QString folder = data.path() + "/orvanta/workspaces/" + w.id();
    EXPECT_TRUE(QDir(folder + "/recordings").exists());
    // A fatal check, because first() below must not be called on an empty list.
    ASSERT_EQ(w.slotList().size(), 1);
    const Slot &welcome = w.slotList().first();
    EXPECT_EQ(welcome.title(), "Welcome");
    EXPECT_EQ(welcome.displayOrder(), 0);
    EXPECT_FALSE(welcome.id().startsWith("slot_"));
    EXPECT_EQ(welcome.source(), folder + "/welcome.md");
    EXPECT_TRUE(readAll(welcome.source()).startsWith("# Welcome to Orvanta"));
    // Compares the whole record, so what create returned must equal what the store now holds.
    EXPECT_EQ(current().workspaces(), QList<Workspace>{w});
    EXPECT_FALSE(current().activeWorkspaceId().has_value()); // creating never activates
}

TEST_F(Workspaces, NamesAreUniqueIgnoringCaseAndSpaces)
{
    create(" acme ");
    // The stored name is the trimmed "acme", so "ACME" differs from it only in case. The expected
    // error carries the name as given in the refused call, not the stored one.
    EXPECT_EQ(expectThrows<WorkspaceError>(repo().create("ACME", std::nullopt, "slate")).technicalDetail(),
              WorkspaceError::duplicateName("ACME").technicalDetail());
    expectThrows<WorkspaceError>(repo().create("   ", std::nullopt, "slate"));
    // Neither refused call may leave a record behind: only the first workspace is counted.
    EXPECT_EQ(current().workspaces().size(), 1);
}

TEST_F(Workspaces, ChosenFolderGetsABookmarkAndKeepsTheUsersWelcomeFile)
{
    // The user's file must exist before create runs, so that the scaffold meets a name that is
    // already taken.
    QFile mine(userFolder.filePath("welcome.md"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own notes");
    mine.close();

    const Workspace w = create("Globex", userFolder.path());
    ASSERT_TRUE(w.storageFolderBookmark().has_value());
    EXPECT_EQ(w.storageFolderBookmark()->resolvedPath(), userFolder.path());
    EXPECT_EQ(readAll(userFolder.filePath("welcome.md")), "my own notes");
    // The slot has to point at the numbered sibling. If it pointed at welcome.md, the workspace
    // would open the user's notes as its welcome page.
    EXPECT_EQ(w.slotList().first().source(), userFolder.filePath("welcome-2.md"));
    EXPECT_TRUE(readAll(w.slotList().first().source()).startsWith("# Welcome to Orvanta"));
    EXPECT_EQ(orvanta::test::awaitTask(repo().resolveStorageFolder(w)), userFolder.path());
    EXPECT_TRUE(host.activeBookmarkUrls().contains(userFolder.path()));
    // One release after one resolve must leave no active path on the host, which also shows that
    // create kept none open.
    orvanta::test::awaitTask(repo().releaseStorageFolder(w));
    EXPECT_TRUE(host.activeBookmarkUrls().isEmpty());
}

TEST(WelcomeDocument, AFullDiskFailsTheScaffoldAndLeavesNoPartialFile)
{
    orvanta::test::SmallDisk disk(64 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    // If any useful space were left, the write could succeed and the test would prove nothing, so
    // a failed fill stops it here.
    ASSERT_TRUE(disk.fill("filler"));
    try {
        writeWelcomeDocument(disk.path());
        // A non-fatal failure, so the directory listing at the end is still checked.
        ADD_FAILURE() << "the welcome document was written";
    } catch (const WorkspaceError &e) {
        EXPECT_EQ(e.code(), "scaffoldFailed");
        // This is the C library's text for ENOSPC: the system's own reason has to survive in the
        // technical detail.
        EXPECT_TRUE(e.technicalDetail().contains("No space left on device")) << e.technicalDetail().toStdString();
    }
    // Hidden files are listed too, so a leftover temporary dot file would also fail the test.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
}

TEST_F(Workspaces, DeletingMovesOrClearsTheActiveWorkspaceAndKeepsFiles)
{
    // Deleting A, then the active B, then C covers the three cases: an inactive workspace goes,
    // the active one goes while another remains, and the last one goes. Only C is left when B is
    // deleted, so the test does not fix which workspace is picked among several.
    const Workspace a = create("A"), b = create("B"), c = create("C");
    orvanta::test::awaitTask(config().setActiveWorkspace(b.id()));
    orvanta::test::awaitTask(repo().deleteWorkspace(a.id()));
    EXPECT_EQ(current().activeWorkspaceId(), b.id()); // not the active one: stays
    orvanta::test::awaitTask(repo().deleteWorkspace(b.id()));
    EXPECT_EQ(current().activeWorkspaceId(), c.id());
    orvanta::test::awaitTask(repo().deleteWorkspace(c.id()));
    EXPECT_FALSE(current().activeWorkspaceId().has_value());
    EXPECT_TRUE(current().workspaces().isEmpty());
    EXPECT_TRUE(QFile::exists(c.slotList().first().source()));
    expectThrows<WorkspaceError>(repo().deleteWorkspace("nope"));
    // a is a copy of a deleted record; update must refuse it rather than add it back.
    expectThrows<WorkspaceError>(repo().update(a));
}

TEST_F(Workspaces, StaleBookmarkIsRewrittenOnceAndFailuresFallBackToTheCachedPath)
{
    const QString path = userFolder.filePath("client");
    ASSERT_TRUE(QDir().mkpath(path));
    Workspace w = create("Initech", path);
    // The folder is replaced by another one at the same path: the bookmark is stale.
    ASSERT_TRUE(QDir().rename(path, path + ".old"));
    // The old folder was moved aside, not deleted, so the new one cannot be given the same inode
    // number.
    ASSERT_TRUE(QDir().mkpath(path));
    // A record last written while stale.
    w = current().workspaces().first();
    const auto &b = *w.storageFolderBookmark();
    w = orvanta::test::awaitTask(repo().update(
        w.copyWith({.storageFolderBookmark = SecurityScopedBookmark({b.bookmarkData(), b.resolvedPath(), true})})));
    const auto before = w.updatedAt();
    // A change saved after the caller took its copy, before the refresh lands.
    const SidebarState changed = w.sidebarState() == SidebarState::open ? SidebarState::hidden : SidebarState::open;
    // This overload hands the callback the record as stored now. The test's own w stays the older
    // copy, and that copy is what resolveStorageFolder receives next.
    orvanta::test::awaitTask(repo().update(w.id(), [changed](const Workspace &now) {
        return now.copyWith({.sidebarState = changed});
    }));
    EXPECT_EQ(orvanta::test::awaitTask(repo().resolveStorageFolder(w)), path);
    const Workspace refreshed = current().workspaces().first();
    EXPECT_NE(refreshed.updatedAt(), before);
    EXPECT_FALSE(refreshed.storageFolderBookmark()->isStale());
    EXPECT_EQ(refreshed.sidebarState(), changed); // not overwritten by the stale copy
    // Still stale on the host, but the stored record already matches: nothing written.
    EXPECT_EQ(orvanta::test::awaitTask(repo().resolveStorageFolder(refreshed)), path);
    // updatedAt serves as the write marker: if it is unchanged, the second resolve saved nothing.
    EXPECT_EQ(current().workspaces().first().updatedAt(), refreshed.updatedAt());

    QDir(path).removeRecursively();
    // The moved folder goes as well, so neither the path nor the folder first bookmarked exists
    // when the path is resolved again.
    QDir(path + ".old").removeRecursively();
    EXPECT_EQ(orvanta::test::awaitTask(repo().resolveStorageFolder(refreshed)), path); // cached, though gone
}

namespace {

/// A host that answers every bookmark call with one scripted reply.
struct ScriptedHost {
    channel::MethodChannel channel;
    std::vector<MethodCall> calls;
    // Must be set before the first call arrives, since calling an empty std::function throws.
    // Tests replace it between calls.
    std::function<void(const MethodResultSink &)> answer;
    // The handler captures this, so the object must stay at its address for as long as the channel
    // can deliver calls.
    explicit ScriptedHost(channel::Endpoint &host) : channel(host, channel::names::bookmarks)
    {
        channel.setMethodCallHandler([this](const MethodCall &call, const MethodResultSink &r) {
            // Recorded before the reply is sent, so calls.back() is already the current call when
            // the client gets its answer.
            calls.push_back(call);
            answer(r);
        });
    }
};

} // namespace

TEST(BookmarkChannel, MapsHostCodesToBookmarkErrors)
{
    channel::Messenger messenger;
    ScriptedHost host(messenger.host());
    BookmarkChannel client(messenger.app());
    struct Case {
        const char *code;
        QString expectedDetail;
    };
    // The expected texts come from the error factories, so the table pins which error each code
    // maps to and not its wording. NO_WINDOW stands for codes without a mapping of their own: the
    // code itself is passed on in the unknown error.
    const std::vector<Case> cases = {
        {"createFailed", BookmarkError::createFailed("/x", "m").technicalDetail()},
        {"resolveFailed", BookmarkError::resolveFailed("m").technicalDetail()},
        {"accessDenied", BookmarkError::accessDenied("/x", "m").technicalDetail()},
        {"NO_WINDOW", BookmarkError::unknown("NO_WINDOW", "m").technicalDetail()},
    };
    for (const auto &c : cases) {
        host.answer = [&](const MethodResultSink &r) { r.error(c.code, "m"); };
        EXPECT_EQ(expectThrows<BookmarkError>(client.create("/x")).technicalDetail(), c.expectedDetail) << c.code;
    }
    host.answer = [](const MethodResultSink &r) { r.error("accessDenied", "denied"); };
    EXPECT_EQ(expectThrows<BookmarkError>(client.resolve("AAAA")).technicalDetail(),
              BookmarkError::accessDenied("", "denied").technicalDetail());
    // For create, a success without a value is a failure. The picker test below sends the same
    // reply, and there it means that the user cancelled.
    host.answer = [](const MethodResultSink &r) { r.success(); };
    EXPECT_EQ(expectThrows<BookmarkError>(client.create("/y")).technicalDetail(),
              BookmarkError::createFailed("/y", "channel returned null").technicalDetail());
    // stopAccessing never fails towards its caller.
    host.answer = [](const MethodResultSink &r) { r.error("weird", "x"); };
    orvanta::test::awaitTask(client.stopAccessing("/never/opened"));
}

TEST(BookmarkChannel, PickerCallsSendOnlyTheGivenKeysAndCancelGivesNone)
{
    channel::Messenger messenger;
    ScriptedHost host(messenger.host());
    BookmarkChannel client(messenger.app());
    host.answer = [](const MethodResultSink &r) { r.success(); };
    EXPECT_EQ(orvanta::test::awaitTask(client.createBookmarkFromPicker()), std::nullopt);
    // Omitted arguments must be left out of the map altogether, not sent as null entries.
    EXPECT_EQ(host.calls.back().arguments, Value(ValueMap{}));

    // The reply has no stale flag, and the bookmark must then count as not stale.
    host.answer = [](const MethodResultSink &r) { r.success(ValueMap{{"bookmarkData", "QQ=="}, {"resolvedPath", "/d"}}); };
    const auto picked = orvanta::test::awaitTask(client.createBookmarkFromPicker(
        QString("Grant"), QString("Grant folder access so linked CSS, images, and scripts load after restart."),
        QString("/home/p/site")));
    EXPECT_EQ(host.calls.back().arguments.asMap()->size(), 3u);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->resolvedPath(), "/d");
    EXPECT_FALSE(picked->isStale());

    // A map without bookmarkData is a malformed reply and must throw; treating it as a cancel
    // would hide the host's error.
    host.answer = [](const MethodResultSink &r) { r.success(ValueMap{{"resolvedPath", "/d"}}); };
    expectThrows<UnexpectedReplyError>(client.createBookmarkFromPicker());
}

TEST(NameTypeConfirmation, DeleteNeedsTheExactName)
{
    NameTypeConfirmation c;
    c.setWorkspaceName("Acme Corp");
    // Wrong case, a trailing space, a leading space, a doubled inner space and no text at all. The
    // typed name is neither trimmed nor case-folded, unlike the names compared in create.
    for (const char *typed : {"acme corp", "Acme Corp ", " Acme Corp", "Acme  Corp", ""}) {
        c.setTyped(typed);
        EXPECT_FALSE(c.canDelete()) << typed;
    }
    c.setTyped("Acme Corp");
    EXPECT_TRUE(c.canDelete());
}

namespace {

// Stands in for the dialog: it answers at once with the scripted value and records each question
// and snack bar. The default answer is no, so a test has to opt in to deletion.
struct ScriptedConfirmation : DeleteConfirmationPresenter {
    bool answer = false;
    std::vector<std::pair<QString, bool>> asked;
    QStringList snacks;
    QCoro::Task<bool> askToDelete(QString name, bool last) override
    {
        asked.emplace_back(name, last);
        co_return answer;
    }
    void showSnackBar(const QString &text) override { snacks << text; }
};

} // namespace

TEST_F(Workspaces, DeleterAsksWithTheLastWorkspaceFlagAndDeletesOnlyOnYes)
{
    const Workspace a = create("Alpha");
    ScriptedConfirmation presenter;
    auto &deleter = scope->get<WorkspaceDeleter>();
    deleter.setPresenter(&presenter);
    // Stands in for the calling screen, which only has to be alive for the question to be asked.
    QObject screen;

    EXPECT_FALSE(orvanta::test::awaitTask(deleter.confirmAndDelete(&screen, a)));
    ASSERT_EQ(presenter.asked.size(), 1u);
    // Alpha is the only workspace, so the last-workspace flag must be true.
    EXPECT_EQ(presenter.asked[0], std::make_pair(QString("Alpha"), true));
    EXPECT_EQ(current().workspaces().size(), 1);

    presenter.answer = true;
    EXPECT_TRUE(orvanta::test::awaitTask(deleter.confirmAndDelete(&screen, a)));
    EXPECT_TRUE(current().workspaces().isEmpty());

    // Already gone: the repository's error becomes a snack bar.
    EXPECT_FALSE(orvanta::test::awaitTask(deleter.confirmAndDelete(&screen, a)));
    ASSERT_EQ(presenter.snacks.size(), 1);
    EXPECT_EQ(presenter.snacks[0], WorkspaceError::notFound(a.id()).userMessage());

    // The calling screen is gone: nothing is asked.
    QPointer<QObject> gone;
    EXPECT_FALSE(orvanta::test::awaitTask(deleter.confirmAndDelete(gone, a)));
    // The three questions are the refusal, the confirmed deletion and the attempt on the workspace
    // already gone. The call with the null screen adds none.
    EXPECT_EQ(presenter.asked.size(), 3u);
}

TEST(NameTypeConfirmationDialog, DeleteStaysDisabledUntilTheNameMatchesExactly)
{
    QQuickView view;
    view.engine()->addImportPath("qrc:/qt/qml");
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(800, 600);
    QQmlComponent component(view.engine());
    // The alias makes the dialog readable from C++ as a property of the root item.
    component.setData("import QtQuick\nimport Orvanta.App\nItem { width: 800; height: 600\n"
                      "  property alias dialog: d\n  NameTypeConfirmationDialog { id: d; workspaceName: 'Acme Corp'; "
                      "lastWorkspace: true }\n}",
                      QUrl());
    // Declared after the view, so the root is destroyed first, while the view's engine still
    // exists.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *item = qobject_cast<QQuickItem *>(root.get());
    // Sets only the visual parent, which puts the item in the view's window so the dialog has
    // somewhere to open. The unique_ptr still owns it.
    item->setParentItem(view.contentItem());
    view.show();
    QObject *dialog = root->property("dialog").value<QObject *>();
    QMetaObject::invokeMethod(dialog, "open");
    // Opening may run a transition, so the test waits for the opened property instead of reading
    // it straight after the call.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return dialog->property("opened").toBool(); }));

    auto *field = root->findChild<QObject *>("confirmNameField");
    auto *button = root->findChild<QObject *>("deleteButton");
    ASSERT_TRUE(field && button);
    EXPECT_EQ(dialog->property("title").toString(), "Delete workspace?");
    // Writing the text property stands in for typing; the bindings update during the write, so the
    // button can be checked at once.
    for (const char *typed : {"acme corp", "Acme Corp ", "AcmeCorp"}) {
        field->setProperty("text", QString::fromUtf8(typed));
        EXPECT_FALSE(button->property("enabled").toBool()) << typed;
    }
    field->setProperty("text", "Acme Corp");
    EXPECT_TRUE(button->property("enabled").toBool());
}
