// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown stage's logic with a clock moved by hand: restore once and clamped, scroll
// reports after 100 ms, outline jumps, and the stage chosen per slot.
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/time/scheduler.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/stage/application/markdownstagecontroller.h"
#include "features/stage/application/slotstagebinding.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <orvanta/channel/messenger.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

// Fixture that gives each test a new AppScope over temporary folders, with one active workspace.
// Slots enter through add() and stageFor() builds a controller on them; the tests then read the
// providers of the same scope, which is where the stage publishes its offsets. The delays under
// test pass through clock->advance(), so they take no real time.
class MarkdownStage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && files.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        // The variable is set before the scope exists, so data paths worked out from it by the
        // scope's objects lead to the temporary folder.
        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        // The scope takes ownership; clock just borrows the object, so it is valid until TearDown
        // resets the scope. The override comes before the first get() so that no notifier is built
        // with another scheduler.
        clock = &scope->override<Scheduler>(std::make_unique<ManualScheduler>());
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
        const Workspace w = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        workspaceId = w.id();
    }
    void TearDown() override
    {
        // Reset by hand instead of with the members, so the scope goes while the variable still
        // points at the temporary folder.
        scope.reset();
        qunsetenv("XDG_DATA_HOME");
    }
    Slot add(const QString &title, SlotType type, const QByteArray &text)
    {
        QString source = QStringLiteral("https://example.com/") + title;
        if (type != SlotType::url) {
            source = files.filePath(title);
            QFile f(source);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The write may be buffered until f is destroyed at the end of this block, which comes
            // before the slot is added, so the stage finds the full text.
            f.write(text);
        }
        return awaitTask(scope->get<SlotRepo>().add(workspaceId, title, type, source, std::nullopt));
    }
    // Returns once loading has ended, with content or with an error, so the missing file test can
    // use it too.
    std::unique_ptr<stage::MarkdownStageController> stageFor(const Slot &s)
    {
        auto ctl = std::make_unique<stage::MarkdownStageController>(*scope, s.id());
        EXPECT_TRUE(waitUntil([&] { return !ctl->loading(); }));
        drainEvents(); // the common start after the first frame
        return ctl;
    }
    stageview::StageScrollOffsetProvider &scroll() { return scope->get<stageview::StageScrollOffsetProvider>(); }
    stageview::PreservedSlotScrollOffsetProvider &preserved()
    {
        return scope->get<stageview::PreservedSlotScrollOffsetProvider>();
    }
    const QMap<QString, double> &headings() { return scope->get<stageview::StageHeadingOffsetsProvider>().value(); }

    QTemporaryDir data;
    QTemporaryDir files;
    // Declared before scope and so destroyed after it; the scope holds the app end installed in
    // SetUp.
    channel::Messenger messenger;
    std::unique_ptr<AppScope> scope;
    ManualScheduler *clock = nullptr;
    QString workspaceId;
};

} // namespace

TEST_F(MarkdownStage, PublishesMeasuredOffsetsAndRestoresOnceClamped)
{
    const Slot s = add("a.md", SlotType::markdown, "# A\n\n## B\n");
    // Kept before the controller exists and larger than the later maximum of 300, so the restore
    // has something to clamp.
    preserved().setFor(s.id(), 500);
    // This offset and the "old" heading play the leftovers of a previous stage; both have to be
    // gone once the new one has started.
    scroll().set(42);
    scope->get<stageview::StageHeadingOffsetsProvider>().setOffsets({ { "old", 1 } });

    auto ctl = stageFor(s);
    EXPECT_EQ(ctl->content(), "# A\n\n## B\n");
    EXPECT_EQ(ctl->sourcePath(), s.source());
    EXPECT_EQ(scroll().value(), 0.0) << "the new stage resets the shared offset";
    EXPECT_TRUE(headings().isEmpty());

    QSignalSpy jumps(ctl.get(), &stage::MarkdownStageController::jumpTo);
    // The limit has to be known before the layout arrives, because the layout sets off the
    // restore: min(500, 300) gives the jump to 300.
    ctl->setMaxScroll(300);
    ctl->layoutMeasured({ { "a", 0.0 }, { "b", 100.0 } });
    drainEvents();
    // Each measured position is published 64 higher: 0 becomes 64 and 100 becomes 164.
    EXPECT_EQ(headings(), (QMap<QString, double> { { "a", 64.0 }, { "b", 164.0 } })) << "scroll content coordinates";
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0][0].toDouble(), 300.0) << "500 clamped to the end";
    EXPECT_EQ(scroll().value(), 300.0);
    EXPECT_TRUE(ctl->restored());

    // A new layout (say the window got wider) moves the offsets but restores no more.
    ctl->layoutMeasured({ { "a", 0.0 }, { "b", 80.0 } });
    drainEvents();
    EXPECT_EQ(headings().value("b"), 144.0);
    EXPECT_EQ(jumps.size(), 1);
}

TEST_F(MarkdownStage, ScrollReportsWaitForAQuietTenthOfASecond)
{
    const Slot s = add("a.md", SlotType::markdown, "# A\n");
    auto ctl = stageFor(s);
    ctl->scrolled(10);
    // The second report comes at 60 ms and starts the wait again, so it is due at 160 ms. At 159
    // ms the offset is still 0; without the restart, the 10 would have been published at 100 ms.
    clock->advance(60);
    ctl->scrolled(20);
    clock->advance(99);
    EXPECT_EQ(scroll().value(), 0.0);
    clock->advance(1);
    EXPECT_EQ(scroll().value(), 20.0);
    EXPECT_FALSE(preserved().offsetFor(s.id()).has_value()) << "not kept before the restore ran";

    // Nothing was preserved for this slot, yet the first layout still marks the restore as done.
    // From then on reports are also kept per slot.
    ctl->layoutMeasured({ { "a", 0.0 } });
    drainEvents();
    ASSERT_TRUE(ctl->restored());
    ctl->scrolled(75);
    clock->advance(100);
    EXPECT_EQ(scroll().value(), 75.0);
    EXPECT_EQ(preserved().offsetFor(s.id()), 75.0);

    // A stage that goes before its timer fires reports nothing.
    ctl->scrolled(90);
    // The report of 90 is still waiting here. Its timer must not reach the destroyed controller
    // when the clock passes the 100 ms.
    ctl.reset();
    clock->advance(100);
    EXPECT_EQ(scroll().value(), 75.0);
}

TEST_F(MarkdownStage, OutlineJumpsAnimateAndClearTheRequest)
{
    const Slot s = add("a.md", SlotType::markdown, "# A\n\n## B\n");
    auto ctl = stageFor(s);
    ctl->setMaxScroll(1000);
    ctl->layoutMeasured({ { "a", 0.0 }, { "b", 400.0 } });
    drainEvents();
    QSignalSpy animations(ctl.get(), &stage::MarkdownStageController::animateTo);
    auto &requests = scope->get<stageview::TocJumpRequestNotifier>();

    // The request is handled inside this call, so the signal is counted without draining events.
    // The target is 400 + 64 = 464.
    requests.requestJump({ 2, "B", QString("b") }, s.id());
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations[0][0].toDouble(), 464.0);
    EXPECT_TRUE(requests.value().has_value()) << "cleared when the animation ends";
    ctl->jumpFinished();
    EXPECT_FALSE(requests.value().has_value());

    requests.requestJump({ 2, "Missing", QString("missing") }, s.id());
    EXPECT_FALSE(requests.value().has_value()) << "an id without an offset only clears";
    EXPECT_EQ(animations.size(), 1);

    // Headings with one text share the slug: the chosen one of them, not the last.
    ctl->layoutMeasured({ { "a", 0.0 }, { "b", 400.0 }, { "example", 700.0 } },
        { { "example", QVariantList { 100.0, 250.0, 700.0 } } });
    drainEvents();
    requests.requestJump({ 3, "Example", QString("example") }, s.id(), 1);
    ASSERT_EQ(animations.size(), 2);
    EXPECT_EQ(animations[1][0].toDouble(), 314.0);
    ctl->jumpFinished();

    requests.requestJump({ 2, "B", QString("b") }, "another-slot");
    EXPECT_TRUE(requests.value().has_value()) << "another slot's request stays";
    EXPECT_EQ(animations.size(), 2);
}

TEST_F(MarkdownStage, ErrorStateCarriesTheTexts)
{
    const Slot s = add("gone.md", SlotType::markdown, "# Soon gone\n");
    // Removed after the slot was added, so the record still names a file that is no longer there.
    QFile::remove(s.source());
    auto ctl = stageFor(s);
    EXPECT_TRUE(ctl->hasError());
    EXPECT_EQ(ctl->errorTitle(), "Failed to load content");
    EXPECT_EQ(ctl->errorText(), "Slot file not found.");
    EXPECT_TRUE(ctl->content().isEmpty());
}

TEST_F(MarkdownStage, TheStageKeyChangesOnlyWithTheSlot)
{
    const Slot md = add("a.md", SlotType::markdown, "# A\n");
    const Slot page = add("p.html", SlotType::html, "<h1>P</h1>");
    const Slot site = add("site", SlotType::url, {});
    stage::SlotStageBinding binding(*scope);
    QSignalSpy keys(&binding, &stage::SlotStageBinding::keyChanged);
    auto &selected = scope->get<UserSelectedSlotIdProvider>();

    // The page address stays empty for Markdown, which is not shown in a web view; an HTML slot
    // gets a file URL and a url slot its own address.
    struct Case {
        QString select, kind, key;
        bool urlSlot;
        QUrl page;
    } cases[] = {
        { md.id(), "markdown", "markdown-" + md.id(), false, {} },
        { page.id(), "web", "webview-" + page.id(), false, QUrl::fromLocalFile(page.source()) },
        { site.id(), "web", "webview-" + site.id(), true, QUrl("https://example.com/site") },
    };
    for (const Case &c : cases) {
        selected.set(c.select);
        EXPECT_EQ(binding.kind(), c.kind);
        EXPECT_EQ(binding.key(), c.key);
        EXPECT_EQ(binding.slotId(), c.select);
        EXPECT_EQ(binding.urlSlot(), c.urlSlot);
        EXPECT_EQ(binding.pageUrl(), c.page);
    }
    const qsizetype switches = keys.size();
    // Editing the shown slot keeps its stage.
    awaitTask(scope->get<SlotRepo>().update(site.copyWith({ .title = QStringLiteral("Renamed") })));
    EXPECT_EQ(keys.size(), switches);
    // A web slot switched between an address and a local page needs a stage of the new type.
    const Slot renamed = *scope->get<SlotsProvider>().find(site.id());
    awaitTask(scope->get<SlotRepo>().update(renamed.copyWith({ .type = SlotType::html, .source = page.source() })));
    ASSERT_TRUE(waitUntil([&] { return !binding.urlSlot(); }));
    // Both web types share the "webview-" prefix, so the key text is the same as before. The extra
    // keyChanged is what tells a listener that the stage has to be replaced.
    EXPECT_EQ(binding.key(), "webview-" + site.id());
    EXPECT_EQ(keys.size(), switches + 1);
    EXPECT_EQ(binding.emptyTitle(), "No slot selected");
    EXPECT_EQ(binding.emptyBody(), "Pick a document on the left to present it here.");
}
