// SPDX-License-Identifier: GPL-3.0-or-later
// A bookmarked local HTML slot's web stage waits for its source access and shows a failed
// one, against the real configuration store and host bookmark handler.
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/data/slotrepo.h"
#include "features/stage/application/webstagecontroller.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/configfixtures.h"
#include "support/fakewebcontent.h"
#include "support/liveconfig.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// Adds a folder for the HTML sources and a recording web content channel to the live
// configuration. The pages are kept apart from the application's own data.
struct WebStageAccess : orvanta::test::LiveConfig {
    QTemporaryDir files;
    orvanta::test::FakeWebContent *web = nullptr;

    // The base class has to run first, because the override needs its scope and messenger. The
    // scope owns the fake; web just points to it for reading the grants.
    void SetUp() override
    {
        LiveConfig::SetUp();
        web = &scope->override<WebContentChannel>(std::make_unique<orvanta::test::FakeWebContent>(messenger.app()));
    }
    // Writes the same file on each call, so repeated calls give the same path. The local QFile
    // closes on return, which puts the content on disk before a stage reads it.
    QString page()
    {
        const QString path = files.filePath("page.html");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<h1>Page</h1>");
        return path;
    }
    // Creates and activates a workspace with one HTML slot in it. Pass nullopt for a page that was
    // added without a bookmark.
    Slot htmlSlot(std::optional<SecurityScopedBookmark> bookmark)
    {
        const Workspace w = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        awaitTask(config().setActiveWorkspace(w.id()));
        return awaitTask(scope->get<SlotRepo>().add(w.id(), "Page", SlotType::html, page(), bookmark));
    }
};

} // namespace

TEST_F(WebStageAccess, PageLoadsOnceTheBookmarkedSourceIsOpen)
{
    // Made by the real bookmark handler, so its data can be resolved again when the stage opens
    // the source.
    const QString data = awaitTask(scope->get<BookmarkChannel>().create(page()));
    const Slot s
        = htmlSlot(SecurityScopedBookmark({ .bookmarkData = data, .resolvedPath = files.filePath("page.html") }));
    stage::WebStageController stage(*scope, s.id(), false);
    stage.setPageUrl(QUrl::fromLocalFile(s.source()));
    // The event loop has not run since the stage was built, so this sees the state in which the
    // access is still being opened.
    EXPECT_FALSE(stage.accessReady()) << "no page before the access is open";
    EXPECT_TRUE(stage.accessLoading());
    ASSERT_TRUE(waitUntil([&] { return stage.accessReady(); }));
    EXPECT_FALSE(stage.accessLoading());
    EXPECT_TRUE(stage.accessErrorText().isEmpty());
}

TEST_F(WebStageAccess, AFailedAccessIsShownInsteadOfThePage)
{
    // This bookmark comes from a fixture and not from the bookmark channel, so opening the access
    // fails although the page file exists.
    const Slot s = htmlSlot(orvanta::test::bookmark(files.filePath("page.html")));
    stage::WebStageController stage(*scope, s.id(), false);
    stage.setPageUrl(QUrl::fromLocalFile(s.source()));
    // Waits for the end of loading, since waiting for readiness would run into the timeout here.
    ASSERT_TRUE(waitUntil([&] { return !stage.accessLoading(); }));
    EXPECT_FALSE(stage.accessReady());
    EXPECT_TRUE(stage.accessErrorText().startsWith("Failed to access slot source: "))
        << stage.accessErrorText().toStdString();
}

TEST_F(WebStageAccess, PagesWithoutABookmarkLoadOnceGuardedAndReadTheirOwnFolder)
{
    const Slot s = htmlSlot(std::nullopt);
    stage::WebStageController stage(*scope, s.id(), false);
    stage.setPageUrl(QUrl::fromLocalFile(s.source()));
    // Even without a bookmark the page is not ready at once, so the test has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return stage.accessReady(); }));
    EXPECT_FALSE(stage.accessLoading());
    // Exactly one folder was granted, the one that holds the page.
    EXPECT_EQ(web->grants, QStringList { files.path() });
}

TEST_F(WebStageAccess, APageInAGrantedFolderMayReadTheWholeFolder)
{
    QDir(files.path()).mkpath("pages");
    const QString nested = files.filePath("pages/report.html");
    // page() writes page.html at the top of the folder; the copy places the slot's page one level
    // deeper, so its own folder and the bookmarked folder differ.
    QFile::copy(page(), nested);
    // The bookmark is for the parent folder, not for the page file.
    const QString data = awaitTask(scope->get<BookmarkChannel>().create(files.path()));
    const Workspace w = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
    const Slot s = awaitTask(scope->get<SlotRepo>().add(w.id(), "Report", SlotType::html, nested,
        SecurityScopedBookmark({ .bookmarkData = data, .resolvedPath = files.path() })));
    awaitTask(config().setActiveWorkspace(w.id()));
    stage::WebStageController stage(*scope, s.id(), false);
    stage.setPageUrl(QUrl::fromLocalFile(nested));
    ASSERT_TRUE(waitUntil([&] { return stage.accessReady(); }));
    // The grant is the bookmarked folder and not its "pages" subfolder, so the report can also
    // load files that lie beside that subfolder.
    EXPECT_EQ(web->grants, QStringList { files.path() });
}
