// SPDX-License-Identifier: GPL-3.0-or-later
// The slot watcher on real files with the operating system's change notifications and a
// hand-moved clock; the reload routing and the flush at the end of a recording against
// the real configuration store.
#include "core/config/workspace.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "core/time/scheduler.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotwatcher.h"
#include "features/slots/data/slotrepo.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/liveconfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::waitUntil;

namespace {

// Rewrites the file in place, keeping the same file behind the path, unlike the rename-over saves
// below.
void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

/// Lets notifications already on their way arrive; no assertion depends on its length.
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The id doubles as the title, since these tests tell slots apart by id alone.
Slot slotOf(const QString &id, SlotType type, const QString &source)
{
    return Slot({ .id = id, .title = id, .type = type, .source = source });
}

// File notifications are real but time is not: the watcher sees actual changes, while its quiet
// period passes only when a test advances the clock. dir, clock and calls are declared ahead of
// watcher because its construction and callback use them.
struct Watcher : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    QStringList calls;
    SlotWatcher watcher { clock, [this](const QString &id) { calls << id; } };
    QString doc = dir.filePath("talk.md");

    void SetUp() override { write(doc, "# One\n"); }

    /// Waits for the change to be seen, then lets the quiet period run out.
    void expectOneReloadAfterQuiet(const QString &id, int before)
    {
        ASSERT_TRUE(waitUntil([&] { return watcher.hasPending(id); }));
        // Late notifications of the same burst must arrive before the clock moves; one that came
        // afterwards could start another quiet period.
        settle();
        // Stopping one millisecond short and then adding it pins the reload to the exact end of
        // the quiet period.
        clock.advance(SlotWatcher::kQuietPeriodMs - 1);
        EXPECT_EQ(calls.size(), before);
        clock.advance(1);
        EXPECT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.last(), id);
    }
};

} // namespace

// The three writes happen before the event loop runs again, so they reach the watcher as one
// burst. The further second on the clock shows that no second reload was left waiting.
TEST_F(Watcher, ThreeSavesInABurstReloadOnceAfterTheQuietPeriod)
{
    watcher.watchAll({ slotOf("a", SlotType::markdown, doc) });
    write(doc, "# Two\n");
    write(doc, "# Three\n");
    write(doc, "# Four\n");
    expectOneReloadAfterQuiet("a", 0);
    clock.advance(1000);
    EXPECT_EQ(calls, QStringList { "a" });
}

// A rename puts a different file behind the path, so a watch tied to the old file would go silent.
// The in-place write after it shows that the new file is watched, and the second rename that this
// works more than once.
TEST_F(Watcher, RenameOverSaveReloadsAndTheNextSaveToo)
{
    watcher.watchAll({ slotOf("a", SlotType::markdown, doc) });
    // How editors save: a new file beside the old one, renamed over it.
    const QString tmp = dir.filePath(".talk.md.swp");
    write(tmp, "# Renamed over\n");
    // The C function is used because it replaces an existing target, which QFile::rename refuses
    // to do.
    ASSERT_EQ(::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(doc).constData()), 0);
    expectOneReloadAfterQuiet("a", 0);
    write(doc, "# Written in place\n");
    expectOneReloadAfterQuiet("a", 1);
    write(tmp, "# Renamed again\n");
    ASSERT_EQ(::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(doc).constData()), 0);
    expectOneReloadAfterQuiet("a", 2);
}

// The removal counts as a change by itself and gives the first reload. The path has to stay
// watched while no file is there, or the recreated file would go unnoticed.
TEST_F(Watcher, DeleteAndRecreateReloadsAndKeepsWatching)
{
    watcher.watchAll({ slotOf("a", SlotType::markdown, doc) });
    ASSERT_TRUE(QFile::remove(doc));
    expectOneReloadAfterQuiet("a", 0);
    write(doc, "# Back\n");
    expectOneReloadAfterQuiet("a", 1);
    write(doc, "# Edited\n");
    expectOneReloadAfterQuiet("a", 2);
}

TEST_F(Watcher, OtherFilesInTheFolderAreNotChanges)
{
    watcher.watchAll({ slotOf("a", SlotType::markdown, doc) });
    write(dir.filePath("other.md"), "x");
    write(dir.filePath(".talk.md.swp"), "x");
    // Gives notifications for the two neighbouring files time to arrive, so that the check for
    // nothing pending means something.
    settle();
    EXPECT_FALSE(watcher.hasPending("a"));
    clock.advance(1000);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Watcher, WatchesLocalSourcesOnlyAndFollowsTheList)
{
    const QString page = dir.filePath("page.html");
    write(page, "<p>x</p>");
    // A plain path and a file URL both resolve to a local path, while an http source is not
    // watched whether its slot is html or url.
    watcher.watchAll({ slotOf("md", SlotType::markdown, doc),
        slotOf("fileUrl", SlotType::html, QUrl::fromLocalFile(page).toString()),
        slotOf("remote", SlotType::html, "https://example.com/page.html"),
        slotOf("web", SlotType::url, "https://example.com") });
    EXPECT_EQ(watcher.watchedPath("md"), doc);
    EXPECT_EQ(watcher.watchedPath("fileUrl"), page);
    EXPECT_EQ(watcher.watchedPath("remote"), std::nullopt);
    EXPECT_EQ(watcher.watchedPath("web"), std::nullopt);

    // A slot that left the list stops, its pending reload with it.
    write(doc, "# Changed\n");
    // The reload has to be pending before the list changes, or its cancellation would not be
    // exercised.
    ASSERT_TRUE(waitUntil([&] { return watcher.hasPending("md"); }));
    // The new list replaces the old one. The slot keeps its id but now names its source by plain
    // path instead of URL, and must still be watched.
    watcher.watchAll({ slotOf("fileUrl", SlotType::html, page) });
    EXPECT_EQ(watcher.watchedPath("md"), std::nullopt);
    clock.advance(1000);
    EXPECT_TRUE(calls.isEmpty());

    write(page, "<p>y</p>");
    expectOneReloadAfterQuiet("fileUrl", 0);

    watcher.dispose();
    write(page, "<p>z</p>");
    settle();
    clock.advance(1000);
    // The one call is the reload from before dispose; the write after it adds none.
    EXPECT_EQ(calls.size(), 1);
}

namespace {

// Calls the provider's route directly in most tests, bypassing files and quiet period, and records
// each reload signal in order of arrival.
struct Routing : orvanta::test::LiveConfig {
    QTemporaryDir files;
    std::vector<QString> reloads;
    Workspace workspace;
    Slot first;
    Slot second;

    void SetUp() override
    {
        LiveConfig::SetUp();
        // Replaced before the slots and providers are set up, so the quiet period runs only when a
        // test advances this scheduler.
        scope->override<Scheduler>(std::make_unique<ManualScheduler>());
        workspace = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        orvanta::test::awaitTask(config().setActiveWorkspace(workspace.id()));
        first = add("first");
        second = add("second");
        QObject::connect(&scope->get<HotReloadSignalProvider>(), &SlotCounter::bumped,
            [this](const QString &id) { reloads.push_back(id); });
        scope->get<HotReloadFlushListenerProvider>();
    }
    Slot add(const QString &name)
    {
        const QString path = files.filePath(name + ".md");
        write(path, "# " + name.toUtf8());
        return orvanta::test::awaitTask(scope->get<SlotRepo>().add(workspace.id(), name, SlotType::markdown, path));
    }
    // Waits until the active workspace shows the new flag, so that a change routed right
    // afterwards is judged by it.
    void setFreeze(bool on)
    {
        // The flag is fixed at creation (copyWith cannot change it): rewrite the record.
        orvanta::test::awaitTask(scope->get<WorkspaceRepo>().update(workspace.id(), [on](const Workspace &w) {
            Json json = w.toJson();
            json["freezeSlotSourcesDuringRecording"] = on;
            return Workspace::fromJson(json);
        }));
        ASSERT_TRUE(waitUntil([&] {
            const Workspace *w = scope->get<ActiveWorkspaceProvider>().workspace();
            return w && w->freezeSlotSourcesDuringRecording() == on;
        }));
    }
    RecordingStateNotifier &recording() { return scope->get<RecordingStateNotifier>(); }
    SlotWatcherProvider &provider() { return scope->get<SlotWatcherProvider>(); }
};

} // namespace

TEST_F(Routing, FrozenChangesWaitForTheStopAndArriveOnceInQueueOrder)
{
    setFreeze(true);
    recording().start();
    provider().route(second.id());
    provider().route(first.id());
    provider().route(second.id());
    EXPECT_TRUE(reloads.empty());
    // Routing second, first, second leaves second, first: a repeated id keeps its earlier place
    // and is not queued twice.
    EXPECT_EQ(scope->get<QueuedHotReloadsProvider>().value(), (QStringList { second.id(), first.id() }));

    // A pause is not a recording: its changes reload at once and the queue waits on.
    recording().pause();
    provider().route(first.id());
    EXPECT_EQ(reloads, (std::vector<QString> { first.id() }));

    recording().stop();
    // The first entry is the reload made during the pause; the stop then adds the queue, second
    // and first, although first had already reloaded.
    EXPECT_EQ(reloads, (std::vector<QString> { first.id(), second.id(), first.id() }));
    EXPECT_TRUE(scope->get<QueuedHotReloadsProvider>().value().isEmpty());
    recording().start();
    recording().stop();
    // Another recording with nothing queued adds no reload, so the stop must have emptied the
    // queue and not merely replayed it.
    EXPECT_EQ(reloads.size(), 3u);
}

TEST_F(Routing, WithoutFreezeChangesReloadWhileRecording)
{
    setFreeze(false);
    recording().start();
    provider().route(first.id());
    EXPECT_EQ(reloads, (std::vector<QString> { first.id() }));
    recording().stop();
    // Still one after the stop: a change that reloaded at once was not queued as well.
    EXPECT_EQ(reloads.size(), 1u);
}

TEST_F(Routing, TheProviderWatchesTheActiveWorkspacesFiles)
{
    auto &watcher = provider().watcher();
    EXPECT_EQ(watcher.watchedPath(first.id()), first.source());
    EXPECT_EQ(watcher.watchedPath(second.id()), second.source());
    write(first.source(), "# first, edited\n");
    ASSERT_TRUE(waitUntil([&] { return watcher.hasPending(first.id()); }));
    // The cast holds because SetUp put a ManualScheduler in the scope. Advancing by the whole
    // quiet period fires the pending reload.
    static_cast<ManualScheduler &>(scope->get<Scheduler>()).advance(SlotWatcher::kQuietPeriodMs);
    EXPECT_EQ(reloads, (std::vector<QString> { first.id() }));
    orvanta::test::awaitTask(scope->get<SlotRepo>().deleteSlot(first.id()));
    // The deletion reaches the watcher through the slot list, so the end of the watch is waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return !watcher.watchedPath(first.id()); }));
}
