// SPDX-License-Identifier: GPL-3.0-or-later
// The chapter rules (rename within 2 s, merge of neighbours showing the same slot), the cut
// at the video's end and the chapters file.
#include "recorder/chapters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvanta::host;

namespace {

// Marks given as (ms, key), the key doubling as the title.
std::vector<ChapterMark> marked(const std::vector<std::pair<std::int64_t, QString>> &switches)
{
    std::vector<ChapterMark> chapters;
    for (const auto &[ms, key] : switches)
        chapters = withChapterMark(std::move(chapters), { ms, key, key });
    return chapters;
}

QString summary(const std::vector<ChapterMark> &chapters)
{
    QStringList parts;
    for (const ChapterMark &c : chapters)
        parts << QStringLiteral("%1 %2").arg(c.title).arg(c.startMs);
    return parts.join(", ");
}

} // namespace

TEST(ChapterRules, SwitchesGiveChaptersByTheTwoSecondRuleAndMerge)
{
    struct Case {
        const char *what;
        std::vector<std::pair<std::int64_t, QString>> switches;
        QString chapters;
    };
    const std::vector<Case> cases {
        { "no switch", { { 0, "A" } }, "A 0" },
        { "the first chapter starts at 0 whenever it is marked", { { 700, "A" } }, "A 0" },
        { "switches 2 s or more apart", { { 0, "A" }, { 10000, "B" }, { 12000, "C" } }, "A 0, B 10000, C 12000" },
        { "a quick switch renames", { { 0, "A" }, { 10000, "B" }, { 11000, "C" } }, "A 0, C 10000" },
        { "just under 2 s renames", { { 0, "A" }, { 10000, "B" }, { 11999, "C" } }, "A 0, C 10000" },
        { "back to the slot before merges", { { 0, "A" }, { 10000, "B" }, { 11000, "A" } }, "A 0" },
        { "renames chain", { { 0, "A" }, { 5000, "B" }, { 5500, "C" }, { 6000, "D" } }, "A 0, D 5000" },
        { "quick switches at the start rename the first", { { 0, "A" }, { 300, "B" }, { 1000, "C" } }, "C 0" },
        { "going back later is a new chapter", { { 0, "A" }, { 10000, "B" }, { 20000, "A" } }, "A 0, B 10000, A 20000" },
        { "the same slot again starts nothing", { { 0, "A" }, { 10000, "A" } }, "A 0" },
        { "merge after a rename, then on", { { 0, "A" }, { 10000, "B" }, { 10500, "A" }, { 15000, "C" } },
            "A 0, C 15000" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(summary(marked(c.switches)), c.chapters) << c.what;

    // A rename keeps the start and takes the new slot's title; the same key updates the title.
    auto chapters = withChapterMark({}, { 0, "s1", "Intro" });
    chapters = withChapterMark(std::move(chapters), { 9000, "s1", "Introduction" });
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0], (ChapterMark { 0, "s1", "Introduction" }));
    // Two slots with one title stay two chapters.
    chapters = withChapterMark(std::move(chapters), { 12000, "s2", "Introduction" });
    EXPECT_EQ(chapters.size(), 2u);
}

TEST(ChapterRules, FinishedChaptersEndWhereTheNextBeginsAndAtTheVideosEnd)
{
    const std::vector<ChapterMark> marks { { 0, "a", "A" }, { 4000, "b", "B" }, { 9000, "c", "C" } };
    EXPECT_EQ(finishedChapters(marks, 12000),
        (std::vector<Chapter> { { 0, 4000, "A" }, { 4000, 9000, "B" }, { 9000, 12000, "C" } }));
    // A chapter marked at or after the end is left out; the one before ends at the end.
    EXPECT_EQ(finishedChapters(marks, 9000), (std::vector<Chapter> { { 0, 4000, "A" }, { 4000, 9000, "B" } }));
    EXPECT_EQ(finishedChapters(marks, 0), std::vector<Chapter> {});
    EXPECT_EQ(finishedChapters({}, 5000), std::vector<Chapter> {});
}

TEST(ChapterRules, TheChaptersFileIsWebVttWithEscapedTitles)
{
    EXPECT_EQ(chaptersVtt({ { 0, 4000, "Q3 <Review> & more" }, { 4000, 3723004, "Line\nbreak" }, { 3723004, 3724000, " " } }),
        QByteArray("WEBVTT\n\n"
                   "1\n00:00:00.000 --> 00:00:04.000\nQ3 &lt;Review&gt; &amp; more\n\n"
                   "2\n00:00:04.000 --> 01:02:03.004\nLine break\n\n"
                   "3\n01:02:03.004 --> 01:02:04.000\nChapter 3\n\n"));
}
