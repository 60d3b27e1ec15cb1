// SPDX-License-Identifier: GPL-3.0-or-later
// The sidebar's state, tiles and outline panel against the real configuration store.
#include "core/config/jsonread.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "core/time/scheduler.h"
#include "features/outline/application/webviewtocentries.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/sidebar/application/sidebarslotsmodel.h"
#include "features/sidebar/application/sidebarstatenotifier.h"
#include "features/sidebar/application/tocoutlinepanelmodel.h"
#include "features/sidebar/application/urlreloadbuttonstate.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace orvanta::app::sidebar;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// Runs the sidebar notifier, the tile and outline models and the reload button inside a fresh
// application scope for each test, whose store lives in a temporary directory. Tests first create
// and activate a workspace where one is needed, act through a model or notifier, then compare the
// published value with what the repositories hold. Writes are coroutine tasks, so a test awaits
// them before reading stored data, while time moves by hand through the scheduler. The closing
// test loads the real outline panel in a window and counts connections to a local server to show
// that headings are drawn as plain text.
class Sidebar : public testing::Test {
protected:
    // The order matters: the data directory is redirected before the scope exists, and the manual
    // scheduler is put in place before the tests ask for services that use time. The final wait
    // ensures the configuration has loaded, because stored() dereferences its data without
    // checking.
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && files.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        // The scope takes ownership of the scheduler, so this pointer is good only until TearDown
        // resets the scope.
        clock = &scope->override<Scheduler>(std::make_unique<ManualScheduler>());
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
    }
    // The scope goes first, so its services are destroyed while the environment variable still
    // names the temporary directory.
    void TearDown() override
    {
        scope.reset();
        qunsetenv("XDG_DATA_HOME");
    }
    // Creates a workspace and makes it the active one. The returned copy is a snapshot from
    // creation, so later changes have to be read through stored().
    Workspace activeWorkspace(const QString &name = "Acme")
    {
        Workspace w = awaitTask(scope->get<WorkspaceRepo>().create(name, std::nullopt, "slate"));
        awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        return w;
    }
    // Reads the workspace from the loaded configuration, not from the sidebar, so a test can tell
    // a stored state from a merely published one. An unknown id records a failure and yields a
    // default workspace, which lets the test run on to its next check.
    Workspace stored(const QString &id)
    {
        for (const Workspace &w : scope->get<AppConfigNotifier>().state().data()->workspaces())
            if (w.id() == id)
                return w;
        ADD_FAILURE() << "no workspace " << id.toStdString();
        return {};
    }
    // Writes the file before adding the slot that points to it, so the content is there whenever
    // the slot is read. The title doubles as the file name: a repeated title within one test would
    // overwrite the earlier file.
    Slot addMarkdown(const QString &workspaceId, const QString &title, const QByteArray &text = "# T\n")
    {
        const QString path = files.filePath(title + ".md");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        return awaitTask(scope->get<SlotRepo>().add(workspaceId, title, SlotType::markdown, path, std::nullopt));
    }
    QStringList titles()
    {
        QStringList out;
        for (const Slot &s : scope->get<SlotsProvider>().value())
            out << s.title();
        return out;
    }
    SidebarStateNotifier &sidebar() { return scope->get<SidebarStateNotifier>(); }

    QTemporaryDir data;
    QTemporaryDir files;
    channel::Messenger messenger;
    std::unique_ptr<AppScope> scope;
    ManualScheduler *clock = nullptr;
};

} // namespace

// Stores each value by way of JSON, since the enum has no way to express an unknown text, a number
// or null. These all fall back to open at width 260. The second semiOpen row moves the state away
// from open, so the number that follows has to cause a visible change.
TEST_F(Sidebar, StateComesFromTheStoredValue)
{
    const Workspace w = activeWorkspace();
    EXPECT_EQ(sidebar().value(), SidebarState::open);
    struct Case {
        const char *what;
        Json stored;
        SidebarState state;
        int width;
    } cases[] = {
        { "semiOpen", Json("semiOpen"), SidebarState::semiOpen, 72 },
        { "hidden", Json("hidden"), SidebarState::hidden, 6 },
        { "an unknown text", Json("sideways"), SidebarState::open, 260 },
        { "semiOpen again", Json("semiOpen"), SidebarState::semiOpen, 72 },
        { "a number", Json(1), SidebarState::open, 260 },
        { "null", Json(nullptr), SidebarState::open, 260 },
    };
    for (const Case &c : cases) {
        Json j = stored(w.id()).toJson();
        j["sidebarState"] = c.stored;
        awaitTask(scope->get<WorkspaceRepo>().update(Workspace::fromJson(j)));
        EXPECT_EQ(sidebar().value(), c.state) << c.what;
        EXPECT_EQ(sidebar().width(), c.width) << c.what;
    }
}

// Hiding is written to Acme, the workspace active at that moment. Creating Beta switches to a
// workspace that is still open, and going back to Acme must bring hidden back while Beta's stored
// state stays open.
TEST_F(Sidebar, FollowsTheActiveWorkspace)
{
    const Workspace a = activeWorkspace("Acme");
    awaitTask(sidebar().hide());
    const Workspace b = activeWorkspace("Beta");
    EXPECT_EQ(sidebar().value(), SidebarState::open) << "Beta has its own state";
    awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(a.id()));
    EXPECT_EQ(sidebar().value(), SidebarState::hidden);
    EXPECT_EQ(stored(b.id()).sidebarState(), SidebarState::open);
}

TEST_F(Sidebar, CyclingPersistsEachStep)
{
    const Workspace w = activeWorkspace();
    const SidebarState expected[] = { SidebarState::semiOpen, SidebarState::hidden, SidebarState::open };
    Timestamp last = stored(w.id()).updatedAt();
    for (SidebarState s : expected) {
        // The coroutine starts running at the call and returns at its first suspension, so the new
        // state can be checked here before the write has been awaited.
        QCoro::Task<> step = sidebar().cycle();
        EXPECT_EQ(sidebar().value(), s) << "published before it is stored";
        awaitTask(std::move(step));
        const Workspace now = stored(w.id());
        EXPECT_EQ(now.sidebarState(), s);
        EXPECT_NE(now.updatedAt(), last) << "each step is a write";
        last = now.updatedAt();
        // The write replaces the state and must leave the rest of the workspace as it was.
        EXPECT_EQ(now.name(), "Acme");
    }
}

// Two steps are started before either is awaited: open to semiOpen, then semiOpen to hidden. When
// the first write completes, the store holds the older semiOpen, and the notifier must keep
// showing hidden.
TEST_F(Sidebar, QuickCyclesDoNotFlickerBack)
{
    const Workspace w = activeWorkspace();
    QCoro::Task<> first = sidebar().cycle();
    QCoro::Task<> second = sidebar().cycle();
    QList<SidebarState> seen;
    // Connected after both cycles have published their values, so the list catches just the
    // signals raised while the writes finish.
    QObject::connect(&sidebar(), &SidebarStateNotifier::changed, [&] { seen << sidebar().value(); });
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(sidebar().value(), SidebarState::hidden);
    EXPECT_TRUE(seen.isEmpty()) << "the first write coming back does not show semiOpen again";
    EXPECT_EQ(stored(w.id()).sidebarState(), SidebarState::hidden);
}

// With no active workspace the cycle still changes the value in memory, and it must not create a
// workspace to hold it.
TEST_F(Sidebar, WithoutAWorkspaceNothingIsStored)
{
    awaitTask(sidebar().cycle());
    EXPECT_EQ(sidebar().value(), SidebarState::semiOpen);
    EXPECT_TRUE(scope->get<AppConfigNotifier>().state().data()->workspaces().isEmpty());
}

TEST_F(Sidebar, TheCycleActionReachesTheSidebar)
{
    activeWorkspace();
    // The result is dropped on purpose: the call obtains the notifier from the scope before the
    // action is sent through ActionTargets.
    sidebar();
    scope->get<ActionTargets>().cycleSidebar();
    EXPECT_EQ(sidebar().value(), SidebarState::semiOpen);
}

// A peek gives the full sidebar normally and the narrow rail while recording. The openedFromPeek
// flag is what lets the rail hide again when the pointer leaves, so the test follows who sets and
// who clears it.
TEST_F(Sidebar, PeekWhileRecording)
{
    activeWorkspace();
    awaitTask(sidebar().hide());
    auto &rec = scope->get<RecordingStateNotifier>();

    // Not recording: the peek tab opens the full sidebar, and leaving changes nothing.
    sidebar().peek();
    EXPECT_EQ(sidebar().value(), SidebarState::open);
    EXPECT_TRUE(sidebar().openedFromPeek());
    sidebar().pointerLeftRail();
    EXPECT_EQ(sidebar().value(), SidebarState::open);

    rec.start();
    // The flag is still set from the peek above, so this also shows that hiding clears it.
    awaitTask(sidebar().hide());
    EXPECT_FALSE(sidebar().openedFromPeek());
    sidebar().peek();
    EXPECT_EQ(sidebar().value(), SidebarState::semiOpen);
    EXPECT_TRUE(sidebar().openedFromPeek());
    sidebar().pointerLeftRail();
    EXPECT_EQ(sidebar().value(), SidebarState::hidden) << "the peeked rail hides when the pointer leaves";

    sidebar().peek();
    sidebar().expand();
    EXPECT_EQ(sidebar().value(), SidebarState::open);
    EXPECT_FALSE(sidebar().openedFromPeek()) << "expanding clears the flag";
    sidebar().pointerLeftRail();
    EXPECT_EQ(sidebar().value(), SidebarState::open);

    // A rail chosen by cycling does not hide on leave.
    awaitTask(sidebar().setStateValue(SidebarState::semiOpen));
    sidebar().pointerLeftRail();
    EXPECT_EQ(sidebar().value(), SidebarState::semiOpen);
    // The condition is never true, so this just runs the event loop for 50 ms. The peek, leave and
    // expand calls above were not awaited, and this gives work they started time to finish before
    // the scope is destroyed.
    waitUntil([] { return false; }, 50);
}

// The manual clock makes the limit exact: 199 ms is too early. Leaving and then advancing 10 ms
// brings the total to 209, which would have fired the first timer had it not been cancelled.
// Entering again needs a full 200 ms of its own. Nothing is recording, so the peek ends in open.
TEST_F(Sidebar, EdgeHoverPeeksAfter200ms)
{
    activeWorkspace();
    awaitTask(sidebar().hide());
    sidebar().edgeEntered();
    clock->advance(199);
    EXPECT_EQ(sidebar().value(), SidebarState::hidden);
    sidebar().edgeLeft();
    clock->advance(10);
    EXPECT_EQ(sidebar().value(), SidebarState::hidden) << "leaving cancels";
    sidebar().edgeEntered();
    clock->advance(200);
    EXPECT_EQ(sidebar().value(), SidebarState::open);
    // Outside the hidden state the strip does nothing.
    sidebar().edgeEntered();
    clock->advance(500);
    EXPECT_EQ(sidebar().value(), SidebarState::open);
    waitUntil([] { return false; }, 50);
}

// The target of reorder is a gap counted before the tile is taken out, not a final row. From
// welcome, One, Two, Three, moving 1 to 3 puts One in front of Three, giving welcome, Two, One,
// Three. Moving 3 to 0 then puts Three first.
TEST_F(Sidebar, TilesReorderDownAndUp)
{
    const Workspace w = activeWorkspace();
    addMarkdown(w.id(), "One");
    addMarkdown(w.id(), "Two");
    addMarkdown(w.id(), "Three");
    SidebarSlotsModel model(*scope);
    ASSERT_TRUE(waitUntil([&] { return model.count() == 4; })) << "welcome plus three";
    const QStringList start = titles();
    awaitTask(model.reorder(1, 3)); // One below Two
    EXPECT_EQ(titles(), (QStringList { start[0], "Two", "One", "Three" }));
    awaitTask(model.reorder(3, 0)); // Three to the top
    EXPECT_EQ(titles(), (QStringList { "Three", start[0], "Two", "One" }));
    EXPECT_EQ(model.data(model.index(0), SidebarSlotsModel::TitleRole).toString(), "Three");
    // Tile numbers start at 1, while rows start at 0.
    EXPECT_EQ(model.data(model.index(0), SidebarSlotsModel::NumberRole).toInt(), 1);
    EXPECT_EQ(model.headerText(), "SLOTS · 4");
}

// Locking depends on two things together, being the active slot and a recording in progress, so
// the same row is checked before, during and after recording, next to an inactive row that stays
// unlocked.
TEST_F(Sidebar, ActiveTileIsLockedWhileRecording)
{
    const Workspace w = activeWorkspace();
    const Slot one = addMarkdown(w.id(), "One");
    addMarkdown(w.id(), "Two");
    SidebarSlotsModel model(*scope);
    ASSERT_TRUE(waitUntil([&] { return model.count() == 3; }));
    model.select(one.id());
    const QStringList start = titles();
    const int activeRow = int(start.indexOf("One"));
    EXPECT_FALSE(model.data(model.index(activeRow), SidebarSlotsModel::LockedRole).toBool());

    scope->get<RecordingStateNotifier>().start();
    EXPECT_TRUE(model.data(model.index(activeRow), SidebarSlotsModel::LockedRole).toBool());
    EXPECT_TRUE(model.data(model.index(activeRow), SidebarSlotsModel::ActiveRole).toBool());
    EXPECT_FALSE(model.data(model.index(0), SidebarSlotsModel::LockedRole).toBool());
    awaitTask(model.reorder(activeRow, 0));
    EXPECT_EQ(titles(), start) << "the active slot does not move while recording";
    // With three tiles, gap 3 lies after the last one, so the first tile goes to the end.
    awaitTask(model.reorder(0, 3));
    EXPECT_EQ(titles().last(), start.first()) << "other tiles still move";

    scope->get<RecordingStateNotifier>().stop();
    // The row is looked up again by title, because moving the first tile to the end shifted the
    // others up.
    EXPECT_FALSE(model.data(model.index(int(titles().indexOf("One"))), SidebarSlotsModel::LockedRole).toBool());
}

// The limit is kept in deleteSlot itself as well as reported by canDelete: calling it directly on
// a single slot leaves the count at 1. With a second slot, duplicating gives 3 and deleting the
// original gives 2, so the duplicate outlives its source.
TEST_F(Sidebar, DeleteNeedsASecondSlot)
{
    const Workspace w = activeWorkspace();
    SidebarSlotsModel model(*scope);
    ASSERT_TRUE(waitUntil([&] { return model.count() == 1; }));
    EXPECT_FALSE(model.canDelete());
    const QString only = scope->get<SlotsProvider>().value().first().id();
    awaitTask(model.deleteSlot(only));
    EXPECT_EQ(model.count(), 1) << "the last slot is never deleted";

    const Slot two = addMarkdown(w.id(), "Two");
    ASSERT_TRUE(waitUntil([&] { return model.canDelete(); }));
    awaitTask(model.duplicateSlot(two.id()));
    EXPECT_EQ(model.count(), 3);
    awaitTask(model.deleteSlot(two.id()));
    EXPECT_EQ(model.count(), 2);
    EXPECT_FALSE(scope->get<SlotsProvider>().find(two.id()));
}

// The button is driven purely by providers keyed by slot id, so "u1" needs no stored slot. A
// reload raises the request counter and enters loading, which disables the button, and an error
// enables it again for another try.
TEST_F(Sidebar, UrlReloadButtonFollowsTheReloadState)
{
    UrlReloadButtonState button(*scope);
    button.setSlotId("u1");
    EXPECT_EQ(button.status(), "idle");
    EXPECT_EQ(button.tooltip(), "Reload");
    EXPECT_TRUE(button.enabled());
    button.reload();
    EXPECT_EQ(button.status(), "loading");
    EXPECT_FALSE(button.enabled());
    EXPECT_EQ(scope->get<stageview::UrlSlotReloadRequestProvider>().valueFor("u1"), 1);
    button.reload();
    EXPECT_EQ(scope->get<stageview::UrlSlotReloadRequestProvider>().valueFor("u1"), 1) << "disabled while loading";
    auto &state = scope->get<stageview::UrlSlotReloadStateProvider>();
    state.markError("u1", "Host not found");
    EXPECT_EQ(button.status(), "error");
    EXPECT_EQ(button.tooltip(), "Host not found");
    EXPECT_TRUE(button.enabled());
    state.markError("u1", QString());
    // An error without a message gives an empty tooltip and does not fall back to "Reload".
    EXPECT_EQ(button.tooltip(), "");
}

// Follows one panel through its threshold, selection, jump request and scroll highlight. Two
// entries keep it hidden and three show it. Entries arrive asynchronously after setSlotId, hence
// the waits on count before rows are read.
TEST_F(Sidebar, OutlinePanelShowsFromThreeEntriesAndNavigates)
{
    const Workspace w = activeWorkspace();
    const Slot two = addMarkdown(w.id(), "Two", "# A\n\n## B\n");
    // Covers two less usual headings: the entity leaves "amp" in the id, as in "b-amp-c", and a
    // line underlined with dashes counts as a heading with the id "setext".
    const Slot three = addMarkdown(w.id(), "Three", "# A\n\n## B &amp; C\n\nSetext\n---\n");
    outline::TocOutlinePanelModel panel(*scope);
    panel.setSlotId(two.id());
    ASSERT_TRUE(waitUntil([&] { return panel.count() == 2; }));
    EXPECT_FALSE(panel.shown());
    panel.setSlotId(three.id());
    panel.setSlotTitle("Three");
    ASSERT_TRUE(waitUntil([&] { return panel.count() == 3; }));
    EXPECT_TRUE(panel.shown());
    EXPECT_TRUE(panel.expanded());
    EXPECT_EQ(panel.headerText(), "Outline · Three");
    EXPECT_EQ(panel.rows()->data(panel.rows()->index(1), outline::TocRowsModel::IndentRole).toInt(), 22);

    panel.moveSelection(1);
    panel.moveSelection(1);
    panel.moveSelection(1);
    EXPECT_EQ(panel.selectedIndex(), 2) << "Down on the last entry stays there";
    // A step past the first entry is clamped too: from row 2, minus 5 stops at 0.
    panel.moveSelection(-5);
    EXPECT_EQ(panel.selectedIndex(), 0);

    // Activating a row selects it and publishes a jump request naming the slot and the entry,
    // which is what the checks below read.
    panel.activate(2);
    const auto &jump = scope->get<stageview::TocJumpRequestNotifier>().value();
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->slotId, three.id());
    EXPECT_EQ(jump->entry.id, std::optional<QString>("setext"));
    EXPECT_EQ(panel.selectedIndex(), 2);
    EXPECT_EQ(jump->occurrence, 0);

    // The highlight follows the stage's scroll offset.
    auto &offsets = scope->get<stageview::StageHeadingOffsetsProvider>();
    auto &scroll = scope->get<stageview::StageScrollOffsetProvider>();
    EXPECT_EQ(panel.highlightedIndex(), -1);
    // Offsets are keyed by heading id. At scroll 0 nothing is highlighted. At 56 the first heading
    // already counts although it sits at 64, so a heading is taken as reached slightly before its
    // offset. At 400 the second heading, at 300, is the last one reached, since the third is at
    // 600.
    offsets.setOffsets({ { "a", 64 }, { "b-amp-c", 300 }, { "setext", 600 } });
    scroll.set(0);
    EXPECT_EQ(panel.highlightedIndex(), -1);
    scroll.set(56);
    EXPECT_EQ(panel.highlightedIndex(), 0);
    scroll.set(400);
    EXPECT_EQ(panel.highlightedIndex(), 1);

    panel.toggleExpanded();
    EXPECT_FALSE(panel.expanded());

    // Headings with one text share an id: the jump says which of them was chosen.
    const Slot repeats = addMarkdown(w.id(), "Repeats", "# Example\n\n## Other\n\n# Example\n");
    panel.setSlotId(repeats.id());
    ASSERT_TRUE(waitUntil([&] { return panel.count() == 3; }));
    panel.activate(2);
    // The occurrence counts from zero among entries with the same id: row 2 is the second
    // "Example", so it is 1, while "Other" in between does not count.
    EXPECT_EQ(scope->get<stageview::TocJumpRequestNotifier>().value()->occurrence, 1);
}

namespace {

/// Counts the connections made to a loopback port: a label that interprets markup would
/// fetch an <img> from here.
struct ImageTrap {
    QTcpServer server;
    int connections = 0;
    ImageTrap()
    {
        // One signal may stand for several waiting connections, so the loop takes them all. No
        // reply is sent, because the connection alone proves that a fetch was tried. Sockets are
        // released with deleteLater as this runs inside a signal handler.
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                socket->close();
                socket->deleteLater();
            }
        });
        // No port is given, so the system picks a free one. img() reads it back, which means it
        // gives a usable address only after this call has succeeded.
        server.listen(QHostAddress::LocalHost);
    }
    QString img(const QString &name) const
    {
        return QStringLiteral("<img src=\"http://127.0.0.1:%1/%2.png\">").arg(server.serverPort()).arg(name);
    }
};

// Searches depth first and returns the first match, the root included, or null. It walks
// childItems, the visual tree, because items created by a view's delegate need not be QObject
// children of the item that shows them.
QQuickItem *visualItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = visualItem(child, name))
            return found;
    return nullptr;
}

// Recognises a text item by its textFormat property instead of a name. It looks at direct children
// only and returns null when none has the property.
QQuickItem *labelOf(QQuickItem *row)
{
    for (QQuickItem *child : row->childItems())
        if (child->metaObject()->indexOfProperty("textFormat") >= 0)
            return child;
    return nullptr;
}

} // namespace

// Runs the same checks for a markdown slot and a web slot, whose headings reach the panel by
// different routes. Each heading, and the panel title, carries an image address on the local
// server, so rendering it as rich text would show up as a connection.
TEST_F(Sidebar, OutlineLabelsShowHeadingMarkupLiterallyAndFetchNothing)
{
    ImageTrap trap;
    ASSERT_TRUE(trap.server.isListening());
    const QString heading = trap.img("md") + " Title <b>x</b>";
    const Workspace w = activeWorkspace();
    const Slot md = addMarkdown(w.id(), "Deck", ("# " + heading + "\n\n## Two\n\n## Three\n").toUtf8());
    const Slot web
        = awaitTask(scope->get<SlotRepo>().add(w.id(), "Site", SlotType::url, "https://example.test/", std::nullopt));
    const QString webHeading = trap.img("web") + " <i>Launch</i>";
    // The entries are set directly, so no page has to load. There are three of them because the
    // panel stays hidden below that number, and the last has no id.
    scope->get<outline::WebviewTocEntriesProvider>().set(
        web.id(), { { 1, webHeading, QString("a") }, { 2, "B", QString("b") }, { 2, "C", std::nullopt } });

    // The view receives only the slot id and title as properties, so the objects behind the panel
    // need the current scope to find this test's providers.
    AppScope::setCurrent(scope.get());
    for (const Slot &slot : { md, web }) {
        SCOPED_TRACE(slot.title().toStdString());
        const QString expected = slot.id() == md.id() ? heading : webHeading;
        QQuickView view;
        view.engine()->addImportPath("qrc:/qt/qml");
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(320, 400);
        view.setInitialProperties({ { "slotId", slot.id() }, { "slotTitle", trap.img("title") + " <b>Deck</b>" } });
        view.setSource(QUrl("qrc:/qt/qml/Orvanta/Sidebar/features/sidebar/qml/TocOutlinePanel.qml"));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        QQuickItem *row = nullptr;
        // The row appears only once the entries have loaded and the delegate has been created. The
        // trailing 0 in the name is the first entry, the one carrying the markup.
        ASSERT_TRUE(waitUntil([&] {
            row = visualItem(view.rootObject(), "tocEntry-" + slot.id() + "-0");
            return row != nullptr;
        }));
        QQuickItem *label = labelOf(row);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("textFormat").toInt(), 0) << "Text.PlainText";
        EXPECT_EQ(label->property("text").toString(), expected);
        QQuickItem *header = visualItem(view.rootObject(), "tocHeader");
        ASSERT_TRUE(header);
        EXPECT_EQ(header->property("textFormat").toInt(), 0);
        EXPECT_TRUE(header->property("text").toString().endsWith("<b>Deck</b>"));
        // An image would load asynchronously, so the event loop runs for half a second with the
        // view still alive. Without this, a count of zero would prove little.
        QTest::qWait(500);
    }
    EXPECT_EQ(trap.connections, 0) << "no label fetched the heading's image";

    // The trap works: a label that detects rich text does fetch the image.
    QQuickView control;
    control.engine()->addImportPath("qrc:/qt/qml");
    QQmlComponent component(control.engine());
    // This Text leaves textFormat at its default, which detects rich text by itself, unlike the
    // panel's labels.
    component.setData("import QtQuick\nText { width: 100; height: 40 }", QUrl("control.qml"));
    std::unique_ptr<QQuickItem> text(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(text);
    // Sets the visual parent only; the unique_ptr still owns the item and, being declared after
    // the view, destroys it first.
    text->setParentItem(control.contentItem());
    text->setProperty("text", trap.img("control"));
    control.show();
    // The count was zero until now, so any connection comes from the control item. The wait ends
    // as soon as one arrives, with ten seconds as the upper limit.
    EXPECT_TRUE(waitUntil([&] { return trap.connections > 0; }, 10000));
    // Cleared before TearDown destroys the scope, so the current pointer does not outlive it.
    AppScope::setCurrent(nullptr);
}
