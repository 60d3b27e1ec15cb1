// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/elapsedtext.h"
#include "features/recording/domain/filenamepattern.h"

#include <gtest/gtest.h>

using namespace orvanta::app::recording;
using namespace std::chrono_literals;

namespace {
// Month, day, hour, minute and second are single digits, so the expected texts also show the zero
// padding: 9:07:02 must come out as 09-07-02.
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 7, 2));
}

TEST(FileNamePattern, ExpandsThePlaceholders)
{
    // A slot of std::nullopt means no slot title, which expands to project-update, while an empty
    // workspace name stays empty. Text put in for a placeholder is slugified on its own: "Acme
    // Corp." gives acme-corp-, and the pattern's own hyphen then makes the double one in
    // acme-corp--q3-review-. Unknown, upper-case or unclosed placeholders stay as written.
    const struct {
        const char *pattern;
        std::optional<QString> slot;
        QString workspace;
        const char *expected;
    } cases[] = {
        { "{date}_{time}", QString("Intro"), "Acme", "2024-03-05_09-07-02" },
        { "{workspace}-{slot-title}", QString("Q3 Review!"), "Acme Corp.", "acme-corp--q3-review-" },
        { "{slot-title}", std::nullopt, "Acme", "project-update" },
        { "{workspace}", std::nullopt, QString::fromUtf8("Ünïcode Näme"), "-n-code-n-me" },
        { "{date}/{date}", std::nullopt, "Acme", "2024-03-05/2024-03-05" },
        { "plain name", QString("Intro"), "Acme", "plain name" },
        { "{other}_{DATE}_{date", std::nullopt, "Acme", "{other}_{DATE}_{date" },
        { "{slot-title}_{date}", QString("Kick-off"), "Acme", "kick-off_2024-03-05" },
        { "{workspace}", std::nullopt, "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandFileNamePattern(c.pattern, c.slot, c.workspace, kMarch5), c.expected) << c.pattern;
}

TEST(FileNamePattern, DefaultsToTheCurrentLocalTime)
{
    // The date is read before and after the call, so a run that crosses midnight still matches one
    // of the two.
    const QDateTime before = QDateTime::currentDateTime();
    const QString stem = expandFileNamePattern("{date}", std::nullopt, "w");
    EXPECT_TRUE(stem == before.toString("yyyy-MM-dd") || stem == QDateTime::currentDateTime().toString("yyyy-MM-dd"));
}

TEST(Slugify, KeepsOnlyLowerCaseLettersDigitsAndHyphens)
{
    // A run of characters outside the set becomes one hyphen, but hyphens already in the input are
    // kept one for one.
    const struct {
        QString in;
        const char *out;
    } cases[] = {
        { "", "" },
        { "Hello World", "hello-world" },
        { "--Already-slug--", "--already-slug--" },
        { "a  b\t\nc", "a-b-c" },
        { "R&D 2024", "r-d-2024" },
        { QString::fromUtf8("Ünïcode Näme"), "-n-code-n-me" },
        { "under_score", "under-score" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(slugify(c.in), c.out) << c.in.toStdString();
}

TEST(ElapsedText, ShowsMinutesWithinTheHourAndSeconds)
{
    EXPECT_EQ(formatElapsed(0ms), "00:00");
    EXPECT_EQ(formatElapsed(999ms), "00:00");
    EXPECT_EQ(formatElapsed(59s), "00:59");
    EXPECT_EQ(formatElapsed(61s), "01:01");
    // Whole hours are dropped: 61 min is 3660 s, which leaves minute 1 and second 0. Negative
    // spans are shown as zero.
    EXPECT_EQ(formatElapsed(61min), "01:00");
    EXPECT_EQ(formatElapsed(1h + 2min + 3s), "02:03");
    EXPECT_EQ(formatElapsed(-5s), "00:00");
}
