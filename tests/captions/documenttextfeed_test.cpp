// SPDX-License-Identifier: GPL-3.0-or-later
// The documents' visible text and its feed to the recogniser, against the real
// configuration store and real files.
#include "core/state/appscope.h"
#include "features/captions/application/documenttextfeed.h"
#include "features/captions/domain/documenttext.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/data/slotrepo.h"
#include "features/stageview/application/stagestate.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/liveconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;

TEST(DocumentText, MarkdownKeepsWhatAReaderSees)
{
    // A line break inside a paragraph becomes a space ("moves invoicing"), while blocks, list
    // items and table rows are parted by one newline. Link targets and the table's dash row
    // vanish, but an image leaves its alternative text.
    const std::pair<const char *, const char *> cases[] = {
        { "# Billing *platform*\n\nThe team moves\ninvoicing to **Corvalis**.", "Billing platform\nThe team moves invoicing to Corvalis." },
        { "- one\n- [x] two\n1. three", "one\ntwo\nthree" },
        { "See [the plan](https://example.com/plan) and ![chart](c.png).", "See the plan and chart." },
        { "> quoted `code`\n\n```cpp\nint x;\n```", "quoted code\nint x;" },
        { "| Wave | Month |\n|---|---|\n| one | March |", "Wave Month\none March" },
        { "text <span>inline</span> html", "text inline html" },
        { "", "" },
    };
    for (const auto &[markdown, visible] : cases)
        EXPECT_EQ(markdownVisibleText(QString::fromUtf8(markdown)), QString::fromUtf8(visible)) << markdown;
}

TEST(DocumentText, HtmlLeavesOutTagsScriptsAndStyles)
{
    const QString text = htmlVisibleText(
        "<html><head><title>T</title><style>p{color:red}</style></head><body><h1>Launch</h1>"
        "<script>var secret = 1;</script><p>Nimbra&nbsp;Sync &amp; more</p><!-- note --><ul><li>one</li></ul>"
        "</body></html>");
    EXPECT_TRUE(text.contains("Launch"));
    // The non-breaking space may be kept or turned into a plain one; both are accepted, but the
    // ampersand must be decoded.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Nimbra\u00a0Sync & more")) || text.contains("Nimbra Sync & more"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("one"));
    // Each word stands for one hidden place: the script, the style sheet and the comment. The "<"
    // catches any tag left over.
    for (const char *hidden : { "secret", "color", "note", "<" })
        EXPECT_FALSE(text.contains(QString::fromLatin1(hidden))) << hidden << ": " << text.toStdString();
}

namespace {

struct Feed : orvanta::test::LiveConfig {
    QTemporaryDir files;
    // One entry for each call of the feed's callback, so its size counts the sends and its last
    // entry is the newest full list.
    QList<QStringList> sent;

    // Writing to an existing name replaces the content under the same path, which is how the test
    // changes a document later. The file is closed on return, so a reader finds all of the text.
    QString file(const QString &name, const QByteArray &text)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

} // namespace

TEST_F(Feed, SendsTheActiveWorkspacesDocumentsWhileActiveAndAgainOnEveryChange)
{
    const Workspace w
        = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Launch", std::nullopt, "slate"));
    SlotRepo &repo = scope->get<SlotRepo>();
    const QString md = file("plan.md", "# Launch plan\n\nNimbra Sync ships in October.");
    const Slot markdown = orvanta::test::awaitTask(repo.add(w.id(), "Plan", SlotType::markdown, md));
    orvanta::test::awaitTask(
        repo.add(w.id(), "Notes", SlotType::html, file("notes.html", "<p>Selective <b>sync</b></p>")));
    const Slot web = orvanta::test::awaitTask(repo.add(w.id(), "Site", SlotType::url, "https://example.com"));
    orvanta::test::awaitTask(config().setActiveWorkspace(w.id()));

    DocumentTextFeed feed(*scope, [&](const QStringList &texts) { sent << texts; });
    // A condition that is never true makes this a plain wait with the event loop running. Twice
    // the gather time is long enough for an unwanted send to show up.
    orvanta::test::waitUntil([] { return false; }, 2 * DocumentTextFeed::kGatherMs);
    EXPECT_TRUE(sent.isEmpty()); // not while captions are off

    feed.setActive(true);
    // The texts may arrive over several sends, so the wait is for the HTML slot's text in the
    // newest one. The emptiness test comes first because last() needs an entry.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !sent.isEmpty() && sent.last().join('\n').contains("Selective sync"); }));
    EXPECT_TRUE(sent.last().join('\n').contains("Launch plan\nNimbra Sync ships in October."))
        << sent.last().join('|').toStdString();
    // Taken before the page text is set, so the next wait can tell a new send from the earlier
    // ones.
    const qsizetype before = sent.size();

    // The page of the URL slot loaded on the stage.
    scope->get<stageview::SlotPageTextProvider>().setFor(web.id(), "Version history for every folder");
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return sent.size() > before; }));
    // On a list, contains compares whole entries: the page text has to be an entry of its own,
    // unlike the joined checks, which look for a part.
    EXPECT_TRUE(sent.last().contains("Version history for every folder"));

    // A file changed on disk and reloaded.
    file("plan.md", "# Launch plan\n\nNimbra Sync ships in November.");
    // Bumped only after the file is rewritten, so that reading it again finds "November". The slot
    // still holds the same path.
    scope->get<HotReloadSignalProvider>().bump(markdown.id());
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return sent.last().join('\n').contains("November"); }));

    // Off: nothing more is sent.
    feed.setActive(false);
    // Counted after switching off; the page change and the full wait that follow must add nothing
    // to it.
    const qsizetype atOff = sent.size();
    scope->get<stageview::SlotPageTextProvider>().setFor(web.id(), "Something else");
    orvanta::test::waitUntil([] { return false; }, 2 * DocumentTextFeed::kGatherMs);
    EXPECT_EQ(sent.size(), atOff);
}
