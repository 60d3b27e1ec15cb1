// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/domain/tocentry.h"

#include <gtest/gtest.h>

using namespace orvanta::app::outline;

namespace {
// Pins down the outline's pure functions with small inputs: headings from Markdown, HTML and a
// page script's JSON, estimated heading offsets, and the entry to highlight for a scroll position.
// Expected entries are built by one helper and compared as whole lists, so order, level, text and
// id all count. An absent id and an empty id are different values here.
TocEntry e(int level, const char *text, std::optional<QString> id)
{
    return { level, QString::fromUtf8(text), std::move(id) };
}
} // namespace

TEST(MarkdownToc, FindsAtxAndSetextHeadingsOutsideCode)
{
    struct Case {
        const char *source;
        QList<TocEntry> expected;
    };
    // An empty expectation means that no heading is found: no space after the '#', level five, a
    // single '-' underline, a four-space indent, or a fence that stays open to the end. Repeated
    // headings keep the same slug, without a number added.
    const std::vector<Case> cases = {
        { "# Title #", { e(1, "Title", "title") } },
        { "#Title", {} },
        { "##### Deep", {} },
        { "#### Four   spaced   words", { e(4, "Four spaced words", "four-spaced-words") } },
        { "Intro\n===", { e(1, "Intro", "intro") } },
        { "Intro\n-", {} },
        { "Intro\n---", { e(2, "Intro", "intro") } },
        { "Last line\n", {} },
        { "```\n# Hidden\n```\n## Shown", { e(2, "Shown", "shown") } },
        { "    # Indented code", {} },
        { "~~~\n# never closed\n## nor this", {} },
        { "# Setup\ntext\n# Setup", { e(1, "Setup", "setup"), e(1, "Setup", "setup") } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractMarkdownToc(QString::fromUtf8(c.source)), c.expected) << c.source;
}

TEST(MarkdownToc, EstimateUsesTheLastHeadingOfASlug)
{
    const auto offsets = estimateMarkdownHeadingOffsets("# Setup\n\npara\n# Setup\n## Next");
    EXPECT_EQ(offsets.value("setup"), 64.0 + 28.0 * 3);
    EXPECT_EQ(offsets.value("next"), 64.0 + 28.0 * 4);
}

TEST(HtmlToc, ReadsIdsEntitiesAndLevelsOneToFour)
{
    const QString html = "<H2 class=\"x\" ID='x'>A &amp; B</H2>"
                         "<h1>\n  Hello <em>big</em>\n world </h1>"
                         "<h5>ignored</h5><h3></h3><h4>&amp;lt;tag&gt;</h4>";
    // The id attribute is used when present, in either letter case and quote style; otherwise the
    // slug of the text. Inner tags go and white space collapses. The empty h3 stays as an entry,
    // and "&amp;lt;" is decoded twice, to "<".
    const QList<TocEntry> expected
        = { e(2, "A & B", "x"), e(1, "Hello big world", "hello-big-world"), e(3, "", ""), e(4, "<tag>", "tag") };
    EXPECT_EQ(extractHtmlToc(html), expected);
}

TEST(WebviewToc, ParsesThePageScriptResult)
{
    // Two of the six elements remain. Level 0, blank text, a plain string and a missing level are
    // dropped one by one without losing their neighbours; text is trimmed and a null id becomes an
    // absent one.
    EXPECT_EQ(parseWebviewTocResult(R"([{"level":1,"text":" Intro ","id":"intro"},{"level":2,"text":"No id","id":null},
                                        {"level":0,"text":"zero"},{"level":3,"text":"  "},"junk",{"text":"no level"}])"),
        (QList<TocEntry> { e(1, "Intro", "intro"), e(2, "No id", std::nullopt) }));
    EXPECT_TRUE(parseWebviewTocResult("not json").isEmpty());
    EXPECT_TRUE(parseWebviewTocResult(R"({"level":1})").isEmpty());
    EXPECT_TRUE(parseWebviewTocResult(R"([{"level":1,"text":5}])").isEmpty());
    EXPECT_TRUE(parseWebviewTocResult(R"([{"level":1,"text":"a","id":7}])").isEmpty());
}

TEST(Highlight, FollowsTheStageScrollOffset)
{
    const QList<TocEntry> entries = { e(1, "A", "a"), e(2, "No id", std::nullopt), e(2, "B", "b"), e(2, "C", "c") };
    const QMap<QString, double> offsets = { { "a", 64 }, { "b", 400 }, { "c", 900 } };
    // A heading counts as reached 8 before its offset: with "a" at 64 nothing is lit at 55.9, but
    // entry 0 is at 56. At 395 the limit is 403, which takes in "b" at 400 and not "c" at 900. The
    // entry without an id is skipped yet still counts in the index, so "b" is 2.
    EXPECT_EQ(highlightedEntryIndex(entries, offsets, 0), std::nullopt);
    EXPECT_EQ(highlightedEntryIndex(entries, offsets, 55.9), std::nullopt);
    EXPECT_EQ(highlightedEntryIndex(entries, offsets, 56), 0);
    EXPECT_EQ(highlightedEntryIndex(entries, offsets, 395), 2);
    EXPECT_EQ(highlightedEntryIndex(entries, offsets, 5000), 3);
    EXPECT_EQ(highlightedEntryIndex(entries, {}, 5000), std::nullopt);

    // Two headings "Close" share one slug, whose offset is the later one's: the first does
    // not hold the highlight back for the headings between them.
    const QList<TocEntry> repeated = { e(1, "A", "a"), e(2, "Close", "close"), e(2, "B", "b"), e(2, "Close", "close") };
    const QMap<QString, double> shared = { { "a", 64 }, { "b", 400 }, { "close", 900 } };
    // At 395 the shared offset 900 is not reached by either "Close", so "B" is the last one
    // reached; at 5000 the later "Close" wins.
    EXPECT_EQ(highlightedEntryIndex(repeated, shared, 395), 2);
    EXPECT_EQ(highlightedEntryIndex(repeated, shared, 5000), 3);
}
