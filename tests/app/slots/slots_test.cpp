// SPDX-License-Identifier: GPL-3.0-or-later
// Slots against the real configuration store and the real host bookmark handler.
#include "bookmarks/bookmarkshandler.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotcontenthandle.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotlistmodel.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/data/slotrepo.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/liveconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

using namespace orvanta;
using namespace orvanta::app;

using orvanta::test::expectThrows;

namespace {

// The return type must stay void, because ASSERT_TRUE leaves the function with a bare return; a
// failed open marks the test as failed, yet the caller carries on. WriteOnly alone truncates, so
// writing to an existing path replaces its content. The bytes reach the disk when f is destroyed
// at the end of the call, which lets a test read the file or signal a reload straight afterwards.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Keeps the list's own sequence instead of sorting, so one comparison covers both where the slots
// sit and how they are numbered.
QList<int> ordersOf(const QList<Slot> &items)
{
    QList<int> out;
    for (const Slot &s : items)
        out.append(s.displayOrder());
    return out;
}

// Complements ordersOf: renumbering could hide a wrong slot in the right place, and the ids reveal
// that.
QStringList idsOf(const QList<Slot> &items)
{
    QStringList out;
    for (const Slot &s : items)
        out.append(s.id());
    return out;
}

// The base supplies scope, config(), current() and host. Source files go into a temporary folder
// that disappears with the fixture, so tests can reuse names such as doc.md.
struct Slots : orvanta::test::LiveConfig {
    QTemporaryDir files;

    SlotRepo &repo() { return scope->get<SlotRepo>(); }
    // Returns a copy of the workspace as it is now. A Workspace held by a test is therefore a
    // snapshot, and stored() has to be called again after each write to see its effect. An unknown
    // id throws, so a wrong id can't pass for a workspace without slots.
    Workspace stored(const QString &id)
    {
        for (const Workspace &w : current().workspaces())
            if (w.id() == id)
                return w;
        throw std::runtime_error("no workspace");
    }
    // The new workspace already holds one slot, the welcome slot with order 0, which the expected
    // counts and orders below include.
    Workspace workspace(const QString &name)
    {
        return orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create(name, std::nullopt, "slate"));
    }
    void activate(const QString &id) { orvanta::test::awaitTask(config().setActiveWorkspace(id)); }
    QString file(const QString &name, const QByteArray &text = "# Doc\n")
    {
        const QString path = files.filePath(name);
        writeFile(path, text);
        return path;
    }
    // The file is created before the repo sees its path, because a markdown source has to be an
    // existing regular file. Its name and its text both come from the title as given: add(id,
    // "Doc") writes "Doc" to Doc.md, which the content test reads back. Two slots with the same
    // title would share one file.
    Slot add(
        const QString &workspaceId, const QString &title, std::optional<SecurityScopedBookmark> bookmark = std::nullopt)
    {
        return orvanta::test::awaitTask(
            repo().add(workspaceId, title, SlotType::markdown, file(title + ".md", title.toUtf8()), bookmark));
    }
    /// A workspace whose welcome slot is gone: three added slots with orders 1, 2, 3.
    Workspace withThree(const QString &name = "Acme")
    {
        const Workspace w = workspace(name);
        add(w.id(), name + "A");
        add(w.id(), name + "B");
        add(w.id(), name + "C");
        // The welcome slot is deleted last because a workspace refuses to lose its only slot. w
        // predates the three adds, so its first slot is still the welcome slot.
        orvanta::test::awaitTask(repo().deleteSlot(w.slotList().first().id()));
        // w still lists just the welcome slot, so the result is read from the store again.
        return stored(w.id());
    }
};

} // namespace

TEST_F(Slots, AddAfterTheWelcomeSlotGivesOrdersOneThenTwo)
{
    const Workspace w = workspace("Acme");
    const Slot first = add(w.id(), "  Intro  ");
    // add trims the title, while update stores it as given.
    EXPECT_EQ(first.title(), "Intro");
    EXPECT_TRUE(first.id().startsWith("slot_"));
    const Slot second = add(w.id(), "Agenda");
    // The welcome slot keeps 0 and each add takes the next number at the end.
    EXPECT_EQ(ordersOf(stored(w.id()).slotList()), (QList<int> { 0, 1, 2 }));
    // Comparing whole slots shows that the value handed to the caller is the one that was stored.
    EXPECT_EQ(stored(w.id()).slotList().last(), second);
    // The URL is a valid one, so the unknown workspace is what causes the error.
    EXPECT_EQ(
        expectThrows<WorkspaceError>(repo().add("nope", "X", SlotType::url, "https://a.example")).code(), "notFound");
}

TEST_F(Slots, ChangesRequestedTogetherAllLand)
{
    const Workspace w = workspace("Acme");
    const QString path = file("doc.md");
    std::vector<QCoro::Task<Slot>> tasks;
    // All five tasks exist before the first is awaited, and a QCoro task starts running when it is
    // created, so the requests overlap. If each add worked from a configuration read before the
    // others had written, some slots would be lost or share an order. One welcome slot plus five
    // adds must give 0 to 5.
    for (int i = 0; i < 5; ++i)
        tasks.push_back(repo().add(w.id(), QString("S%1").arg(i), SlotType::markdown, path));
    // QCoro tasks can't be copied, so each is moved into the wait.
    for (auto &t : tasks)
        orvanta::test::awaitTask(std::move(t));
    EXPECT_EQ(ordersOf(stored(w.id()).slotList()), (QList<int> { 0, 1, 2, 3, 4, 5 }));
}

TEST_F(Slots, UrlRules)
{
    const Workspace w = workspace("Acme");
    struct Case {
        QString url;
        bool accepted;
    };
    // The scheme matches in either case and a query is allowed. A fragment is refused even when it
    // is empty, as in "talk#", and so is an address without its own scheme, such as
    // "//example.com/talk".
    const QList<Case> cases {
        { "https://example.com/talk", true },
        { "HTTPS://Example.com/talk", true },
        { "https://example.com/talk?x=1", true },
        { "https://example.com/talk#part-2", false },
        { "https://example.com/talk#", false },
        { "http://example.com/talk", false },
        { "ftp://example.com/talk", false },
        { "example.com/talk", false },
        { "//example.com/talk", false },
        { "", false },
    };
    for (const Case &c : cases) {
        // Copied in full so that a refused add can be compared with it afterwards.
        const AppConfig before = current();
        if (c.accepted) {
            const Slot s = orvanta::test::awaitTask(repo().add(w.id(), "Web", SlotType::url, c.url));
            EXPECT_EQ(s.source(), c.url);
        } else {
            const auto e = expectThrows<SlotValidationError>(repo().add(w.id(), "Web", SlotType::url, c.url));
            // Comparing with an error built for the same URL checks both the kind of failure and
            // that it names this input.
            EXPECT_EQ(e.technicalDetail(), SlotValidationError::invalidUrl(c.url).technicalDetail())
                << c.url.toStdString();
            EXPECT_EQ(current(), before);
        }
    }
}

TEST_F(Slots, TitleIsCheckedFirstAndLocalSourcesMustBeRegularFiles)
{
    const Workspace w = workspace("Acme");
    // Both the title and the URL are invalid here, so the code shows which check runs first.
    EXPECT_EQ(
        expectThrows<SlotValidationError>(repo().add(w.id(), " \t", SlotType::url, "http://x")).code(), "emptyTitle");
    // A folder with a markdown extension: neither existing nor having the right suffix is enough
    // for a source.
    QDir(files.path()).mkdir("folder.md");
    struct Case {
        SlotType type;
        QString source;
    };
    // A folder for each local type, a path with nothing behind it, and an empty path all end in
    // the same error.
    for (const Case &c :
        { Case { SlotType::markdown, files.filePath("folder.md") }, Case { SlotType::html, files.path() },
            Case { SlotType::markdown, files.filePath("missing.md") }, Case { SlotType::html, "" } }) {
        const auto e = expectThrows<SlotValidationError>(repo().add(w.id(), "Doc", c.type, c.source));
        EXPECT_EQ(e.technicalDetail(), SlotValidationError::fileMissing(c.source).technicalDetail());
    }
    // The one slot left is the welcome slot, so none of the refused adds was stored.
    EXPECT_EQ(stored(w.id()).slotList().size(), 1);
}

TEST_F(Slots, UpdateValidatesAndKeepsThePosition)
{
    const Workspace w = withThree();
    // The middle slot has neighbours on both sides, so a change of position would show.
    const Slot middle = w.slotList()[1];
    // copyWith replaces just the fields named in the braces; the id stays, so the blank title is
    // what is refused.
    expectThrows<SlotValidationError>(repo().update(middle.copyWith({ .title = "  " })));
    // update finds its target by the slot's id alone and does not add a slot when the id is
    // unknown.
    EXPECT_EQ(
        expectThrows<SlotValidationError>(repo().update(middle.copyWith({ .id = "slot_gone" }))).technicalDetail(),
        SlotValidationError::notFound("slot_gone").technicalDetail());
    EXPECT_EQ(stored(w.id()).slotList(), w.slotList());
    const Slot renamed = orvanta::test::awaitTask(repo().update(middle.copyWith({ .title = " Renamed " })));
    EXPECT_EQ(renamed.title(), " Renamed "); // not trimmed by update
    EXPECT_EQ(stored(w.id()).slotList()[1], renamed);
    // A successful update also moves the workspace's own timestamp.
    EXPECT_NE(stored(w.id()).updatedAt(), w.updatedAt());
}

TEST_F(Slots, DeleteRenumbersAndKeepsTheLastSlot)
{
    const Workspace w = withThree();
    EXPECT_EQ(ordersOf(w.slotList()), (QList<int> { 1, 2, 3 }));
    const QStringList ids = idsOf(w.slotList());
    orvanta::test::awaitTask(repo().deleteSlot(ids[1]));
    EXPECT_EQ(idsOf(stored(w.id()).slotList()), (QStringList { ids[0], ids[2] }));
    // Removing the middle of 1, 2, 3 leaves 1, 3, which is closed up to 1, 2. Numbering after a
    // delete starts at 1, not at the 0 of the welcome slot.
    EXPECT_EQ(ordersOf(stored(w.id()).slotList()), (QList<int> { 1, 2 }));
    orvanta::test::awaitTask(repo().deleteSlot(ids[0]));
    EXPECT_EQ(expectThrows<SlotValidationError>(repo().deleteSlot(ids[2])).code(), "cannotDeleteLastSlot");
    // Only one slot is left, yet an unknown id still reports notFound: the lookup comes before the
    // last-slot rule.
    EXPECT_EQ(expectThrows<SlotValidationError>(repo().deleteSlot("slot_gone")).code(), "notFound");
    EXPECT_EQ(idsOf(stored(w.id()).slotList()), (QStringList { ids[2] }));
    EXPECT_EQ(ordersOf(stored(w.id()).slotList()), (QList<int> { 1 }));
}

TEST_F(Slots, DuplicateInsertsTheCopyAfterItsSourceWithoutBookmark)
{
    const Workspace w = workspace("Acme");
    const QString path = file("marked.md");
    // The bookmark data comes from the real channel, so the slot carries a bookmark of an existing
    // file.
    const QString data = orvanta::test::awaitTask(scope->get<BookmarkChannel>().create(path));
    const Slot marked = orvanta::test::awaitTask(
        repo().add(w.id(), "Marked", SlotType::markdown, path, SecurityScopedBookmark({ data, path, false })));
    // Two slots follow the marked one, so a copy appended at the end would be told apart from one
    // inserted after its source.
    add(w.id(), "B");
    add(w.id(), "C");
    orvanta::test::awaitTask(repo().deleteSlot(w.slotList().first().id()));
    const QStringList ids = idsOf(stored(w.id()).slotList());
    ASSERT_EQ(ids.first(), marked.id());

    const Slot copy = orvanta::test::awaitTask(repo().duplicate(marked.id()));
    const QList<Slot> after = stored(w.id()).slotList();
    EXPECT_EQ(idsOf(after), (QStringList { ids[0], copy.id(), ids[1], ids[2] }));
    // The slots behind the copy move up by one: B goes from 2 to 3 and C from 3 to 4.
    EXPECT_EQ(ordersOf(after), (QList<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(after[1], copy);
    EXPECT_EQ(copy.title(), "Marked (copy)");
    // The copy shares the source path but not the bookmark that came with it.
    EXPECT_FALSE(copy.sourceBookmark().has_value());
    EXPECT_EQ(copy.source(), path);
    EXPECT_NE(copy.id(), marked.id());
}

TEST_F(Slots, ReorderNeedsAPermutation)
{
    const Workspace w = withThree();
    const QStringList ids = idsOf(w.slotList());
    // Rebuilds the braces and separators of the error text, which lists ids as a set.
    const auto brace = [](const QStringList &l) { return "{" + l.join(", ") + "}"; };
    struct Case {
        QStringList given;
        // The ids as the message lists them; they differ from given only where an id is repeated.
        QStringList reported;
    };
    // In turn: one id short, one id too many, a repeated id, and a foreign id in a list of the
    // right length. The third shows that comparing lengths would not do, and its message collapses
    // the three given ids to two.
    const QList<Case> cases {
        { { ids[0], ids[1] }, { ids[0], ids[1] } },
        { { ids[0], ids[1], ids[2], "slot_x" }, { ids[0], ids[1], ids[2], "slot_x" } },
        { { ids[0], ids[1], ids[1] }, { ids[0], ids[1] } },
        { { ids[0], ids[1], "slot_x" }, { ids[0], ids[1], "slot_x" } },
    };
    for (const Case &c : cases) {
        const auto e = expectThrows<SlotValidationError>(repo().reorder(w.id(), c.given));
        EXPECT_EQ(e.technicalDetail(), "reorderMismatch: expected " + brace(ids) + ", received " + brace(c.reported));
    }
    EXPECT_EQ(stored(w.id()).slotList(), w.slotList());
    expectThrows<WorkspaceError>(repo().reorder("nope", ids));

    // Position in the given list becomes the order: the third slot gets 1, the first 2 and the
    // second 3.
    orvanta::test::awaitTask(repo().reorder(w.id(), { ids[2], ids[0], ids[1] }));
    EXPECT_EQ(idsOf(stored(w.id()).slotList()), (QStringList { ids[2], ids[0], ids[1] }));
    EXPECT_EQ(ordersOf(stored(w.id()).slotList()), (QList<int> { 1, 2, 3 }));
}

TEST_F(Slots, SelectionFallsBackToTheFirstSlot)
{
    // The slots are titled AA, AB, AC and BA, BB, BC, so a title tells which workspace it belongs
    // to.
    const Workspace a = withThree("A");
    const Workspace b = withThree("B");
    // Both objects are fetched before any workspace is active and kept throughout, so they have to
    // follow later changes by themselves.
    SlotListModel &model = scope->get<SlotListModel>();
    ActiveSlotProvider &active = scope->get<ActiveSlotProvider>();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.activeSlotId(), "");

    activate(a.id());
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.activeSlotId(), a.slotList()[0].id());
    model.select(a.slotList()[2].id());
    EXPECT_EQ(active.value()->id(), a.slotList()[2].id());
    model.select("slot_unknown");
    EXPECT_EQ(model.activeSlotId(), a.slotList()[0].id());

    // Workspace switch: the selection is reset and B's first slot (in display order) shows.
    model.select(a.slotList()[1].id());
    // B is reordered to BB, BA, BC while A is still active, so the later switch has to use the
    // stored order.
    orvanta::test::awaitTask(
        repo().reorder(b.id(), { b.slotList()[1].id(), b.slotList()[0].id(), b.slotList()[2].id() }));
    activate(b.id());
    // b is the snapshot from before the reorder, where BB has index 1.
    EXPECT_EQ(model.activeSlotId(), b.slotList()[1].id());
    // The switch clears the user's choice instead of storing the first slot's id; the active slot
    // is worked out from the empty choice.
    EXPECT_FALSE(scope->get<UserSelectedSlotIdProvider>().value().has_value());
    EXPECT_EQ(model.data(model.index(0), SlotListModel::TitleRole).toString(), "BB");

    // The selected slot is deleted: the first slot becomes active.
    model.select(b.slotList()[0].id());
    EXPECT_EQ(model.activeSlotId(), b.slotList()[0].id());
    orvanta::test::awaitTask(repo().deleteSlot(b.slotList()[0].id()));
    // With BA deleted the remaining order is BB, BC, so BB takes over.
    EXPECT_EQ(model.activeSlotId(), b.slotList()[1].id());
    EXPECT_EQ(active.value()->id(), b.slotList()[1].id());
}

TEST_F(Slots, SwitchToSlotPicksByDisplayPosition)
{
    ShortcutActions &actions = scope->get<ShortcutActions>();
    UserSelectedSlotIdProvider &selected = scope->get<UserSelectedSlotIdProvider>();
    actions.dispatch(SwitchToSlotIntent { 1 }); // no workspace: nothing
    EXPECT_FALSE(selected.value().has_value());

    const Workspace a = withThree("A");
    activate(a.id());
    // The display order becomes AC, AA, AB, which differs from the order in the snapshot a.
    orvanta::test::awaitTask(
        repo().reorder(a.id(), { a.slotList()[2].id(), a.slotList()[0].id(), a.slotList()[1].id() }));
    // Positions count from 1, so 2 means AA, index 0 in the snapshot.
    actions.dispatch(SwitchToSlotIntent { 2 });
    EXPECT_EQ(selected.value(), a.slotList()[0].id());
    // 0 and 4 lie just outside the three positions. They keep the current selection, unlike an
    // unknown id given to the model, which falls back to the first slot.
    for (int outside : { 0, 4, 9 }) {
        actions.dispatch(SwitchToSlotIntent { outside });
        EXPECT_EQ(selected.value(), a.slotList()[0].id()) << outside;
    }
    actions.dispatch(SwitchToSlotIntent { 1 });
    EXPECT_EQ(selected.value(), a.slotList()[2].id());
}

TEST_F(Slots, ContentFollowsTheFileOnEveryReloadSignal)
{
    const Workspace w = workspace("Acme");
    const Slot s = add(w.id(), "Doc");
    const Slot web = orvanta::test::awaitTask(repo().add(w.id(), "Web", SlotType::url, "https://example.com"));
    activate(w.id());
    // Built on the scope, which has to outlive it.
    SlotContentHandle content(*scope);
    content.setSlotId(s.id());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !content.loading(); }));
    EXPECT_EQ(content.content(), "Doc");

    auto &reload = scope->get<HotReloadSignalProvider>();
    // The non-ASCII letter makes a wrong decoding visible.
    const QByteArray original = "# Fresh ü\n";
    QFile::remove(s.source());
    // The signal names one slot and triggers the next read.
    reload.bump(s.id());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return content.hasError(); }));
    EXPECT_EQ(content.errorText(), SlotSourceError::fileMissing(s.source()).userMessage());

    writeFile(s.source(), original);
    reload.bump(s.id());
    // Both conditions are needed: the old error must be gone and the new read finished.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !content.hasError() && !content.loading(); }));
    EXPECT_EQ(content.content(), QString::fromUtf8(original));

    // 0xFF and 0xFE can't occur in UTF-8. The space after \xfe also matters to the compiler, which
    // would otherwise take the b of "bytes" as another hex digit.
    writeFile(s.source(), "bad \xff\xfe bytes");
    reload.bump(s.id());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return content.hasError(); }));
    // The handle gives only text, so the error's code is read from the provider behind it.
    const auto *failure = scope->get<SlotContentFamily>().peek(s.id())->value().failure();
    ASSERT_NE(failure, nullptr);
    try {
        // Rethrowing recovers the concrete type; an exception of another type would escape the
        // catch and fail the test.
        std::rethrow_exception(failure->error);
    } catch (const SlotSourceError &e) {
        EXPECT_EQ(e.code(), "parseFailed");
        EXPECT_TRUE(e.technicalDetail().contains(s.source()));
    }

    // Editing the slot reads the file again without a reload signal.
    writeFile(s.source(), "edited");
    // The slot is saved with its fields unchanged, so "edited" can only come from a new read of
    // the file.
    orvanta::test::awaitTask(repo().update(s));
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return content.content() == "edited"; }));

    content.setSlotId(web.id());
    // No wait is needed: the refusal is there as soon as the id is set.
    EXPECT_EQ(content.errorText(), "URL slots do not load content via slotContentProvider");
    content.setSlotId("slot_gone");
    EXPECT_EQ(content.errorText(), "Slot slot_gone not found in active workspace");
}

TEST_F(Slots, BookmarkedSourceIsOpenWhileItsAccessIsHeldAndClosedOnDelete)
{
    const Workspace w = workspace("Acme");
    const QString path = file("marked.md", "marked text");
    const QString data = orvanta::test::awaitTask(scope->get<BookmarkChannel>().create(path));
    const Slot marked = orvanta::test::awaitTask(
        repo().add(w.id(), "Marked", SlotType::markdown, path, SecurityScopedBookmark({ data, path, false })));
    activate(w.id());
    {
        // The block limits the handle's life, and with it the hold on the bookmarked source.
        SlotContentHandle content(*scope);
        content.setSlotId(marked.id());
        ASSERT_TRUE(orvanta::test::waitUntil([&] { return content.content() == "marked text"; }));
        EXPECT_TRUE(host.activeBookmarkUrls().contains(path));
    }
    // The last holder let go: access is closed.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !host.activeBookmarkUrls().contains(path); }));

    // Holds the access without any content handle; the variable must stay alive, since letting go
    // would close the source by itself.
    auto access = scope->get<SlotSourceAccessFamily>().acquire(marked.id());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return host.activeBookmarkUrls().contains(path); }));
    orvanta::test::awaitTask(repo().deleteSlot(marked.id()));
    // Checked without waiting and with access still held: the delete has closed the source by the
    // time its task completes.
    EXPECT_FALSE(host.activeBookmarkUrls().contains(path));
    EXPECT_TRUE(access->value().hasData()); // the slot is gone: nothing to open
}

TEST(SlotRules, AbsoluteHttps)
{
    EXPECT_TRUE(isAbsoluteHttpsUrl("https://example.com"));
    EXPECT_TRUE(isAbsoluteHttpsUrl("hTTps://example.com/a?b=c"));
    EXPECT_FALSE(isAbsoluteHttpsUrl("https://example.com/a#b"));
    // A path that starts with a slash is absolute as a path but has no scheme.
    EXPECT_FALSE(isAbsoluteHttpsUrl("/local/path"));
}
