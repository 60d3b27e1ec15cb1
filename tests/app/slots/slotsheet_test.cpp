// SPDX-License-Identifier: GPL-3.0-or-later
// The slot sheets' rules: the local-reference scanner, the form rules, and the sheet
// controller against the real configuration store and the real host bookmark handler
// with a scripted file panel.
#include "bookmarks/bookmarkshandler.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "features/sidebar/application/slotsheetcontroller.h"
#include "features/sidebar/domain/slotform.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/slots/domain/htmlrefs.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// Creates the parent folders first, because QFile opens files but does not make directories; the
// nested site/pages and notes paths rely on it. It returns void for ASSERT_TRUE, so a failed open
// does not stop the calling test.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST(HtmlRefs, OnlyLocalReferencesAreKeptInPatternThenTextOrder)
{
    // Attributes come first, then url(), then @import, which is why print.css ends the result
    // although it stands before img/x.png in the text. Remote addresses, "//" addresses,
    // fragments, data: and mailto: are dropped. Single quotes, uppercase URL( and spaces around a
    // reference are accepted, so " css/site.css " comes out trimmed.
    const QString html = R"html(<link rel="stylesheet" href="https://cdn.example/a.css">
<a href="#intro">x</a><img src="data:image/png;base64,AAA">
<link href=" css/site.css " rel="stylesheet"><script src='js/app.js'></script>
<div style="background: url(img/bg.png)"></div><a href="mailto:a@b.c">m</a>
<style>@import "print.css"; .x { background: URL( 'img/x.png' ) }</style>
<a href="//cdn.example/x">p</a><a href="HTTP://x">q</a><img src="../up.png"><img src="/abs/a.png">)html";
    EXPECT_EQ(htmlLocalRefs(html),
        (QStringList {
            "css/site.css", "js/app.js", "../up.png", "/abs/a.png", "img/bg.png", "img/x.png", "print.css" }));
    EXPECT_TRUE(htmlLocalRefs("").isEmpty());
    // Both references exist but neither is local, so having references at all is not enough.
    EXPECT_FALSE(htmlHasLocalRefs(R"(<a href="#x"></a><link href="https://a.example/s.css">)"));
}

TEST(HtmlRefs, ProposedFolderIsTheCommonAncestorOfExistingReferences)
{
    // Stands in for the disk: the function asks the predicate whether a file exists, so no real
    // files are needed.
    const QSet<QString> existing { "/w/site/assets/a.png", "/w/site/pages/img/b.png", "/other/c.png" };
    const auto isFile = [&](const QString &p) { return existing.contains(p); };
    struct Case {
        const char *html;
        QString expected;
    };
    // The page's own folder takes part in the result. In the first case "../assets/a.png" resolves
    // to /w/site/assets/a.png, and what it shares with /w/site/pages is /w/site. In the second the
    // missing file is ignored, and img/b.png alone gives /w/site/pages, not its img subfolder. A
    // common ancestor of "/" would be too wide, so the page's folder is used instead.
    const Case cases[] = {
        { R"(<img src="../assets/a.png"><img src="img/b.png">)", "/w/site" },
        { R"(<img src="img/b.png"><img src="missing/z.png">)", "/w/site/pages" },
        { R"(<img src="/other/c.png">)", "/w/site/pages" }, // only "/" in common
        { R"(<p>no references</p>)", "/w/site/pages" },
        { R"(<img src="img/b.png?v=2">)", "/w/site/pages" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(inferHtmlBookmarkDir(c.html, "/w/site/pages/index.html", isFile), c.expected) << c.html;
    EXPECT_EQ(commonAncestor({}), std::nullopt);
    // A single path is its own ancestor; its parent is not taken.
    EXPECT_EQ(commonAncestor({ "/a/b" }), "/a/b");
    EXPECT_EQ(commonAncestor({ "/a/b/c", "/a/b/d", "/a/x" }), "/a");
    // Relative paths with no shared first part have no ancestor, which differs from sharing just
    // the root.
    EXPECT_EQ(commonAncestor({ "a/b", "c/d" }), std::nullopt);
}

TEST(SlotFormRules, UrlCheckTitleAndSave)
{
    struct Case {
        QString url;
        bool accepted;
    };
    // The form is milder than the repo: surrounding spaces are tolerated, and an empty field
    // counts as no error, so an untouched sheet shows no message.
    for (const Case &c : { Case { "https://example.com/talk", true }, Case { "  https://example.com  ", true },
             Case { "", true }, Case { "https://example.com/talk#part", false }, Case { "http://example.com", false },
             Case { "example.com", false }, Case { "ftp://example.com", false } })
        EXPECT_EQ(slotform::urlError(c.url).has_value(), !c.accepted) << c.url.toStdString();

    SlotForm form = slotform::withKind(slotform::initialAdd(), SourceKind::url, false);
    // The title is still empty, so the URL's host fills it.
    form = slotform::withUrl(form, "https://talks.example.com/a", true);
    EXPECT_EQ(form.titleText, "talks.example.com");
    EXPECT_TRUE(slotform::canSave(form));
    // The title remains filled, so the URL error alone is enough to block saving.
    form = slotform::withUrl(form, "https://talks.example.com/a#b", true);
    EXPECT_EQ(form.errorText, "Use an https URL");
    EXPECT_FALSE(slotform::canSave(form));

    // A pick fills only an empty title; a new kind clears the source.
    SlotForm file = slotform::withPick(slotform::initialAdd(), "/w/my notes.md", std::nullopt);
    // The suffix is dropped and the first letter raised: "my notes.md" becomes "My notes".
    EXPECT_EQ(file.titleText, "My notes");
    file = slotform::withPick(file, "/w/other.md", std::nullopt);
    EXPECT_EQ(file.titleText, "My notes");
    // A title and a picked path are enough; the missing bookmark does not block saving.
    EXPECT_TRUE(slotform::canSave(file));
    EXPECT_FALSE(slotform::canSave(slotform::withKind(file, SourceKind::html, true)));
    // With false as the last argument the title is cleared together with the source.
    EXPECT_EQ(slotform::withKind(file, SourceKind::html, false).titleText, "");

    EXPECT_TRUE(slotform::isWithinFolder("/w/a/b.md", "/w/a"));
    // The path is normalised before the comparison, to /w/a/b.md, and a trailing slash on the
    // folder makes no difference.
    EXPECT_TRUE(slotform::isWithinFolder("/w/a/./c/../b.md", "/w/a/"));
    // "/w/ab" begins with the text "/w/a", so a plain prefix test would wrongly accept it.
    EXPECT_FALSE(slotform::isWithinFolder("/w/ab/b.md", "/w/a"));
    // A folder does not count as lying within itself.
    EXPECT_FALSE(slotform::isWithinFolder("/w/a", "/w/a"));
}

namespace {

// Replaces the file dialogs. Each call records its request and returns the current answer at once,
// so a test sets the answer before it starts a pick. Answers are not used up: a second pick gets
// the same one until the test changes it.
struct ScriptedPicker : host::FilePicker {
    std::vector<host::FolderPickerRequest> folderRequests;
    std::vector<host::FilePickerRequest> fileRequests;
    // Empty means the user cancelled, which is the state every test starts from.
    std::optional<QString> folderAnswer;
    std::optional<QString> fileAnswer;
    std::optional<QString> pickFolder(const host::FolderPickerRequest &r) override
    {
        folderRequests.push_back(r);
        return folderAnswer;
    }
    std::optional<QString> pickImage(const host::ImagePickerRequest &) override { return std::nullopt; }
    std::optional<QString> pickFile(const host::FilePickerRequest &r) override
    {
        fileRequests.push_back(r);
        return fileAnswer;
    }
};

// Member order matters: host is built from messenger, window and picker, so these must be declared
// before it.
struct Sheets : ::testing::Test {
    QTemporaryDir data;
    QTemporaryDir outside;
    channel::Messenger messenger;
    QWindow window;
    // host takes ownership through the unique_ptr below. The raw pointer stays for scripting
    // answers, is valid as long as host lives and must not be deleted here.
    ScriptedPicker *picker = new ScriptedPicker;
    host::BookmarksHandler host { messenger.host(), &window, std::unique_ptr<host::FilePicker>(picker) };
    std::unique_ptr<AppScope> scope;
    Workspace workspace;
    QString storage;

    void SetUp() override
    {
        // Set before the scope exists, so that the application's data lands in the temporary
        // folder and not in the user's own.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<AppScope>();
        // The endpoint has to be in place before providers are fetched from the scope.
        HostEndpoint::install(*scope, messenger.app());
        // The configuration loads asynchronously, and current() dereferences its data, so nothing
        // may go on before it is there.
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
        workspace = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(workspace.id()));
        // The sheets work on the active workspace, so each test starts only once the provider
        // shows it.
        ASSERT_TRUE(waitUntil([&] { return scope->get<ActiveWorkspaceProvider>().hasWorkspace(); }));
        storage = WorkspaceRepo::defaultStorageFolder(workspace.id());
    }
    // The scope goes first, while the messenger and the host behind its endpoint still exist.
    void TearDown() override { scope.reset(); }

    // Refers to the notifier's live state; a test that wants to compare before and after has to
    // take a copy.
    const AppConfig &current() { return *scope->get<AppConfigNotifier>().state().data(); }
    // Looks the workspace up by id on each call, so the list reflects the latest save.
    QList<Slot> stored()
    {
        for (const Workspace &w : current().workspaces())
            if (w.id() == workspace.id())
                return w.slotList();
        return {};
    }
};

} // namespace

TEST_F(Sheets, AddingAMarkdownFileInTheStorageFolderStoresNoBookmarkAndSelectsIt)
{
    // The subfolder shows that the whole tree below the storage folder counts as inside, not just
    // its top level.
    const QString inside = storage + "/notes/talk notes.md";
    write(inside, "# Talk\n");
    SlotSheetController sheet(*scope);
    QSignalSpy finished(&sheet, &SlotSheetController::finished);
    sheet.beginAdd();
    // A fresh sheet has neither a title nor a source.
    EXPECT_FALSE(sheet.canSave());
    picker->fileAnswer = inside;
    awaitTask(sheet.pick());
    ASSERT_EQ(picker->fileRequests.size(), 1u);
    // The panel is asked to open in the workspace's storage folder.
    EXPECT_EQ(picker->fileRequests[0], (host::FilePickerRequest { "Markdown", { "md" }, storage }));
    EXPECT_EQ(sheet.pickedPath(), inside);
    EXPECT_EQ(sheet.fileButtonText(), "talk notes.md");
    EXPECT_EQ(sheet.titleText(), "Talk notes");
    // A file inside the storage folder needs no bookmark, so none is created.
    EXPECT_EQ(sheet.form().pickedBookmark, std::nullopt);
    EXPECT_TRUE(sheet.canSave());

    awaitTask(sheet.store());
    EXPECT_EQ(finished.size(), 1);
    const Slot added = stored().last();
    EXPECT_EQ(added.source(), inside);
    EXPECT_EQ(added.title(), "Talk notes");
    EXPECT_EQ(added.sourceBookmark(), std::nullopt);
    // Storing a new slot also selects it, so the user sees what was just added.
    EXPECT_EQ(scope->get<UserSelectedSlotIdProvider>().value(), added.id());
}

TEST_F(Sheets, AFileOutsideGetsAFileBookmarkAndACancelledPickChangesNothing)
{
    const QString elsewhere = outside.filePath("deck.md");
    write(elsewhere, "# Deck\n");
    SlotSheetController sheet(*scope);
    sheet.beginAdd();
    // A title typed before the pick must survive it, since a pick fills only an empty one.
    sheet.setTitleText("Kept title");
    picker->fileAnswer = elsewhere;
    awaitTask(sheet.pick());
    // Asserted, not expected, because the next lines dereference the optional.
    ASSERT_TRUE(sheet.form().pickedBookmark);
    EXPECT_EQ(sheet.form().pickedBookmark->resolvedPath(), elsewhere);
    EXPECT_FALSE(sheet.form().pickedBookmark->bookmarkData().isEmpty());
    EXPECT_EQ(sheet.titleText(), "Kept title");
    // Markdown goes straight to a file bookmark; the folder question belongs to HTML pages with
    // local references.
    EXPECT_TRUE(picker->folderRequests.empty());

    const SlotForm before = sheet.form();
    // An empty answer plays the cancelled dialog. Comparing whole forms then shows that the path,
    // title and bookmark of the first pick all survive.
    picker->fileAnswer.reset();
    awaitTask(sheet.pick());
    EXPECT_EQ(sheet.form(), before);
}

TEST_F(Sheets, AnHtmlPageWithLocalStylesAsksForItsFolderAndFallsBackToAFileBookmark)
{
    const QString page = outside.filePath("site/pages/index.html");
    write(page, R"(<link rel="stylesheet" href="../css/site.css"><h1>Hi</h1>)");
    // The stylesheet must really exist: references to missing files are ignored, and the proposed
    // folder would then be site/pages instead of site.
    write(outside.filePath("site/css/site.css"), "h1{}");
    SlotSheetController sheet(*scope);
    sheet.beginAdd();
    sheet.setKind("html");
    picker->fileAnswer = page;
    // The file panel answers but the folder panel is still unscripted, so this pick runs through
    // the cancelled folder request.
    awaitTask(sheet.pick());
    EXPECT_EQ(picker->fileRequests.back().extensions, (QStringList { "html", "htm" }));
    EXPECT_EQ(picker->fileRequests.back().typeLabel, "HTML");
    ASSERT_EQ(picker->folderRequests.size(), 1u);
    // site is the nearest folder above both pages/index.html and css/site.css.
    EXPECT_EQ(picker->folderRequests[0],
        (host::FolderPickerRequest { "Grant",
            "Grant folder access so linked CSS, images, and scripts load after restart.",
            QDir::cleanPath(outside.filePath("site")) }));
    // Cancelled: a bookmark of the file itself.
    ASSERT_TRUE(sheet.form().pickedBookmark);
    EXPECT_EQ(sheet.form().pickedBookmark->resolvedPath(), page);

    // The same page again, now with the folder granted: the bookmark covers the folder, so the
    // stylesheet next to pages is included.
    picker->folderAnswer = QDir::cleanPath(outside.filePath("site"));
    awaitTask(sheet.pick());
    EXPECT_EQ(sheet.form().pickedBookmark->resolvedPath(), *picker->folderAnswer);
}

TEST_F(Sheets, UrlSheetRefusesFragmentsAndFillsTheTitleFromTheHost)
{
    SlotSheetController sheet(*scope);
    sheet.beginAdd();
    sheet.setKind("url");
    sheet.setUrlText("https://example.com/talk#part");
    EXPECT_EQ(sheet.errorText(), "Use an https URL");
    EXPECT_FALSE(sheet.canSave());
    // A refused URL does not fill the title, so the valid one below still finds it empty.
    EXPECT_EQ(sheet.titleText(), "");
    sheet.setUrlText("https://example.com/talk");
    EXPECT_EQ(sheet.errorText(), "");
    EXPECT_EQ(sheet.titleText(), "example.com");
    awaitTask(sheet.store());
    EXPECT_EQ(stored().last().source(), "https://example.com/talk");
    EXPECT_EQ(stored().last().type(), SlotType::url);
}

TEST_F(Sheets, EditingUnchangedClosesWithoutSavingAndAKindSwitchNeedsANewPick)
{
    const QString doc = outside.filePath("doc.md");
    write(doc, "# Doc\n");
    const Slot web = awaitTask(scope->get<SlotRepo>().add(workspace.id(), "Web", SlotType::url, "https://a.example"));
    // beginEdit needs the slot by its id, so the test waits until the provider has caught up with
    // the store.
    ASSERT_TRUE(waitUntil([&] { return scope->get<SlotsProvider>().find(web.id()).has_value(); }));
    SlotSheetController sheet(*scope);
    QSignalSpy finished(&sheet, &SlotSheetController::finished);
    ASSERT_TRUE(sheet.beginEdit(web.id()));
    EXPECT_EQ(sheet.sheetTitle(), "Edit slot");
    EXPECT_EQ(sheet.urlText(), "https://a.example");
    const Timestamp before = current().workspaces().first().updatedAt();
    // A copy, because current() returns a reference that could not show a change.
    const AppConfig config = current();
    awaitTask(sheet.store());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(current(), config);
    // The timestamp is compared as well, since a save with equal fields would still move it.
    EXPECT_EQ(current().workspaces().first().updatedAt(), before);

    sheet.setKind("markdown");
    EXPECT_EQ(sheet.urlText(), "");
    // Unlike a kind switch in a new sheet, the edited slot keeps its title; only the source has to
    // be chosen again.
    EXPECT_EQ(sheet.titleText(), "Web");
    EXPECT_FALSE(sheet.canSave());
    picker->fileAnswer = doc;
    awaitTask(sheet.pick());
    awaitTask(sheet.store());
    // The spy counts from its creation, so 2 means one more close after the unchanged save.
    EXPECT_EQ(finished.size(), 2);
    // Found under the old id: the slot was changed in place, not replaced by a new one.
    const auto edited = scope->get<SlotsProvider>().find(web.id());
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->type(), SlotType::markdown);
    EXPECT_EQ(edited->source(), doc);
    EXPECT_EQ(edited->title(), "Web");
    // doc.md lies outside the storage folder, so the pick gave it a bookmark, and the save carried
    // it into the slot.
    EXPECT_TRUE(edited->sourceBookmark().has_value());
}

TEST_F(Sheets, ASaveFailureKeepsTheSheetOpenWithItsMessage)
{
    const QString doc = outside.filePath("gone.md");
    write(doc, "# Gone\n");
    SlotSheetController sheet(*scope);
    QSignalSpy finished(&sheet, &SlotSheetController::finished);
    sheet.beginAdd();
    picker->fileAnswer = doc;
    awaitTask(sheet.pick());
    // Removed between pick and save: the pick still succeeds, and the failure arises only when the
    // store checks the file.
    QFile::remove(doc);
    awaitTask(sheet.store());
    EXPECT_EQ(finished.size(), 0);
    // saving has to fall back to false after a failure, and the picked path stays, so the user can
    // try again from the same form.
    EXPECT_FALSE(sheet.saving());
    EXPECT_FALSE(sheet.errorText().isEmpty());
    EXPECT_EQ(sheet.pickedPath(), doc);
}
