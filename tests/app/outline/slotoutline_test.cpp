// SPDX-License-Identifier: GPL-3.0-or-later
// slotOutlineProvider on the real configuration store and real files.
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/outline/application/slotoutline.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/data/slotrepo.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <orvanta/channel/messenger.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// Checks that a slot's outline follows its source file, the slot's record and the reload signal.
// Each test writes a file, adds it as a slot of the active workspace, acquires the outline from
// the family by slot id and waits for its value to change. SetUp must set the data directory
// before it builds the scope, and the configuration must be loaded before a workspace is created.
// The outline arrives asynchronously, so tests look at hasData() or hasError() before reading
// entries.
class SlotOutline : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && files.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
        Workspace w = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        // Awaited before any slot is added, so that the tests start with the workspace saved and
        // active.
        awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        workspaceId = w.id();
    }
    void TearDown() override
    {
        // The scope goes while the data directory variable is still set and the messenger, a
        // member, still exists.
        scope.reset();
        qunsetenv("XDG_DATA_HOME");
    }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        // WriteOnly truncates an existing file, so writing the same name again replaces its whole
        // text. The QFile destructor flushes and closes it before the caller gets the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QStringList titles(const outline::SlotOutlineProvider &p)
    {
        QStringList out;
        // data() is null without a value, so a loading or failed outline gives an empty list just
        // like an outline without headings. Callers that need the difference check hasData() or
        // hasError().
        if (const auto *entries = p.value().data())
            for (const outline::TocEntry &e : *entries)
                out << e.text;
        return out;
    }

    QTemporaryDir data;
    QTemporaryDir files;
    channel::Messenger messenger;
    std::unique_ptr<AppScope> scope;
    QString workspaceId;
};

} // namespace

TEST_F(SlotOutline, FollowsTheSourceTextAndItsEdits)
{
    auto &repo = scope->get<SlotRepo>();
    const Slot md = awaitTask(repo.add(workspaceId, "Deck", SlotType::markdown, write("a.md", "# One\n\n## Two\n")));
    const Slot html = awaitTask(
        repo.add(workspaceId, "Page", SlotType::html, write("p.html", "<h1 id='top'>Top</h1><h2>Next</h2>")));
    const Slot url = awaitTask(repo.add(workspaceId, "Site", SlotType::url, "https://example.com/"));

    auto &family = scope->get<outline::SlotOutlineFamily>();
    auto mdOutline = family.acquire(md.id());
    auto htmlOutline = family.acquire(html.id());
    auto urlOutline = family.acquire(url.id());
    ASSERT_TRUE(waitUntil([&] { return mdOutline->value().hasData() && htmlOutline->value().hasData(); }));
    EXPECT_EQ(titles(*mdOutline), (QStringList { "One", "Two" }));
    EXPECT_EQ(titles(*htmlOutline), (QStringList { "Top", "Next" }));
    EXPECT_EQ(htmlOutline->value().data()->at(0).id, QString("top"));
    // Asserted without a wait of its own: by the time the two file outlines are ready, the URL
    // slot already has its empty one.
    ASSERT_TRUE(urlOutline->value().hasData());
    EXPECT_TRUE(urlOutline->value().data()->isEmpty()) << "URL slots take their outline from the page";

    // The file is rewritten and the slot pointed at it again: the outline is computed anew.
    write("a.md", "# Changed\n");
    // Only the title differs and the path stays the same, so the new heading can come only from
    // the rewritten text.
    awaitTask(repo.update(md.copyWith({ .title = QStringLiteral("Deck v2") })));
    ASSERT_TRUE(waitUntil([&] { return titles(*mdOutline) == QStringList { "Changed" }; }));

    // A missing file fails the outline like the content.
    const QString gone = write("gone.md", "# Soon gone\n");
    const Slot doomed = awaitTask(repo.add(workspaceId, "Doomed", SlotType::markdown, gone));
    auto doomedOutline = family.acquire(doomed.id());
    ASSERT_TRUE(waitUntil([&] { return doomedOutline->value().hasData(); }));
    QFile::remove(gone);
    // The removal is followed by an explicit reload signal, so the test does not rely on anything
    // noticing the missing file by itself.
    scope->get<HotReloadSignalProvider>().bump(doomed.id());
    ASSERT_TRUE(waitUntil([&] { return doomedOutline->value().hasError(); }));
    awaitTask(repo.deleteSlot(doomed.id()));
    // Deleting the slot replaces the error by a value that is present but empty.
    ASSERT_TRUE(waitUntil([&] { return doomedOutline->value().hasData(); }));
    EXPECT_TRUE(doomedOutline->value().data()->isEmpty()) << "a deleted slot has no outline";
}

TEST_F(SlotOutline, ALongSourceIsScannedAsideAndKeepsItsOutlineWhileRescanned)
{
    // Longer than what is scanned on the GUI thread.
    auto source = [](const QByteArray &first) {
        // One first-level heading and 400 parts give the 401 entries expected below. Each part
        // takes 133 to 135 bytes, so the text is about 54,000 bytes long.
        QByteArray text = "# " + first + "\n\n";
        for (int i = 0; i < 400; ++i)
            text += "## Part " + QByteArray::number(i) + "\n\n" + QByteArray(120, 'x') + "\n\n";
        return text;
    };
    const QString path = write("long.md", source("Start"));
    const Slot md = awaitTask(scope->get<SlotRepo>().add(workspaceId, "Long", SlotType::markdown, path));
    auto outline = scope->get<outline::SlotOutlineFamily>().acquire(md.id());
    ASSERT_TRUE(waitUntil([&] { return outline->value().hasData(); }));
    ASSERT_EQ(outline->value().data()->size(), 401);
    EXPECT_EQ(outline->value().data()->first().text, "Start");

    // A live reload: the old outline stays until the new one is ready.
    int emptied = 0;
    // Looking only at the final value would miss a short gap, so every change is inspected as it
    // happens. The connection is made after the first outline has arrived, which keeps the initial
    // loading out of the count.
    QObject::connect(outline.get(), &outline::SlotOutlineProvider::changed, [&] {
        if (!outline->value().hasData())
            ++emptied;
    });
    write("long.md", source("Again"));
    scope->get<HotReloadSignalProvider>().bump(md.id());
    // hasData() is tested first because the entries are dereferenced in the same condition.
    ASSERT_TRUE(
        waitUntil([&] { return outline->value().hasData() && outline->value().data()->first().text == "Again"; }));
    EXPECT_EQ(emptied, 0);
}
