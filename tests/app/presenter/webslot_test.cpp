// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter screen's stage with a local HTML slot: the web stage is chosen by slot
// type, and switching away and back builds a new stage for the slot.
#include "core/navigation/shellpages.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "features/outline/application/webviewtocentries.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "web/webcontenthandler.h"

#include <orvanta/channel/messenger.h>

#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

// Runs the real presenter screen in a window with a real web stage, from the slot selection down
// to the outline read from the loaded page.
TEST(PresenterWebSlot, TheStageFollowsTheSlotType)
{
    QTemporaryDir data, files;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    channel::Messenger messenger;
    // Declared outside the block below, so the handler outlives the view and its web stages and
    // can answer them until they are gone.
    host::WebContentHandler webGuard(messenger.host());
    {
        AppScope scope;
        HostEndpoint::install(scope, messenger.app());
        // Set before the QML engine is prepared and the screen is loaded, so that code which looks
        // up the current scope finds this one.
        AppScope::setCurrent(&scope);
        ASSERT_TRUE(waitUntil([&] { return !scope.get<AppConfigNotifier>().isLoading(); }));
        const Workspace w = awaitTask(scope.get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        awaitTask(scope.get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        const QString htmlPath = files.filePath("page.html");
        QFile f(htmlPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two headings with ids, which is why the outline is expected to reach two entries.
        f.write("<html><body><h1 id='top'>Local page</h1><h2 id='next'>Next</h2></body></html>");
        f.close();
        const Slot page = awaitTask(scope.get<SlotRepo>().add(w.id(), "Page", SlotType::html, htmlPath, std::nullopt));
        // A new workspace already has a first slot. The test uses it as the slot to switch to, and
        // its stage is the Markdown one.
        const QString welcome = w.slotList().first().id();
        // Selected before the screen loads, so the first stage built is the web stage.
        scope.get<UserSelectedSlotIdProvider>().set(page.id());

        // Declared after the scope and so destroyed before it, while the services its items use
        // still exist.
        QQuickView view;
        prepareQmlEngine(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1200, 800);
        scope.get<FrameScheduler>().attach(&view);
        view.setSource(ShellPages::presenterScreen());
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

        // Looks the stage up again on each call, because the item is replaced when the slot
        // changes. It can be null in between, which the waits below check for.
        auto stage = [&] {
            return view.rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
        };
        auto &outline = scope.get<outline::WebviewTocEntriesProvider>();
        // Waits up to 20 seconds, as the web engine has to start and load the page before there is
        // an outline.
        ASSERT_TRUE(waitUntil([&] { return outline.entriesFor(page.id()).size() == 2; }, 20000))
            << "the web stage loaded the page and read its outline";
        // A QPointer turns null when its item is deleted, so it can tell a destroyed stage from
        // one that is just hidden.
        QPointer<QQuickItem> first = stage();
        EXPECT_NE(first->findChild<QQuickItem *>("webStageView"), nullptr);
        EXPECT_EQ(first->property("slotId").toString(), page.id());
        EXPECT_EQ(first->property("pageUrl").toUrl(), QUrl::fromLocalFile(htmlPath));
        EXPECT_FALSE(first->property("urlSlot").toBool());

        scope.get<UserSelectedSlotIdProvider>().set(welcome);
        ASSERT_TRUE(waitUntil([&] { return stage() && stage()->objectName() == "markdownStage"; }));
        // Runs pending deleteLater() calls now, so the null check does not depend on when the
        // event loop would get to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull()) << "the web stage went with its slot";
        scope.get<UserSelectedSlotIdProvider>().set(page.id());
        // A missing or empty pageUrl converts to an invalid URL, so this waits until a stage with
        // a page is in place.
        ASSERT_TRUE(waitUntil([&] { return stage() && stage()->property("pageUrl").toUrl().isValid(); }));
        EXPECT_NE(stage()->findChild<QQuickItem *>("webStageView"), nullptr) << "a new web stage for the slot";
    }
    // The scope ended with the block, so the pointer to it is cleared before other tests run in
    // this process.
    AppScope::setCurrent(nullptr);
    qunsetenv("XDG_DATA_HOME");
}
