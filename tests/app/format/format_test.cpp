// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/formatbridge.h"
#include "core/format/formatters.h"
#include "core/format/initials.h"

#include <gtest/gtest.h>

using namespace orvanta::app;

namespace {
// The age is taken off a fixed "now", so a negative value is a moment in the future.
struct RelativeCase {
    qint64 agoMs;
    const char *text;
};
} // namespace

TEST(FormatRelative, Table)
{
    const QDateTime now = QDateTime::fromString("2026-03-10T12:00:00.000", Qt::ISODateWithMs);
    // Ages are cut down to whole units, so 59.999 s is still "59s ago". Weeks are rounded from
    // whole days: 10 / 7 = 1.43 gives 1w and 11 / 7 = 1.57 gives 2w. Ten and a half days count as
    // 10 and stay at 1w.
    constexpr qint64 s = 1000, min = 60 * s, h = 60 * min, d = 24 * h;
    const RelativeCase cases[] = {
        { -5 * s, "just now" },
        { 0, "just now" },
        { 29900, "just now" },
        { 30 * s, "30s ago" },
        { 59 * s + 999, "59s ago" },
        { min, "1 min ago" },
        { 59 * min + 59 * s, "59 min ago" },
        { h, "1h ago" },
        { 23 * h + 59 * min, "23h ago" },
        { d, "yesterday" },
        { 36 * h, "yesterday" },
        { 2 * d, "2d ago" },
        { 6 * d + 23 * h, "6d ago" },
        { 7 * d, "1w ago" },
        { 10 * d, "1w ago" },
        { 11 * d, "2w ago" },
        { (10 * d) + (12 * h), "1w ago" }, // still 10 whole days
        { 365 * d, "52w ago" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatRelative(now.addMSecs(-c.agoMs), now), c.text) << c.agoMs << " ms ago";
    }
}

TEST(FormatBytes, Table)
{
    // The unit is chosen before rounding, so one byte below 1 MB reads "1024 KB". KB are rounded
    // to whole numbers: 1535 / 1024 is just under 1.5 and gives 1, while 1536 gives 2. GB is the
    // largest unit, so 1024 GB stays in GB.
    const std::pair<qint64, const char *> cases[] = {
        { 0, "0 B" },
        { 1023, "1023 B" },
        { 1024, "1 KB" },
        { 1535, "1 KB" },
        { 1536, "2 KB" },
        { 1024 * 1024 - 1, "1024 KB" },
        { 1024 * 1024, "1.0 MB" },
        { 1024 * 1024 * 3 / 2, "1.5 MB" },
        { qint64(1024) * 1024 * 1024 - 1, "1024.0 MB" },
        { qint64(1024) * 1024 * 1024, "1.0 GB" },
        { qint64(1024) * 1024 * 1024 * 3 / 2, "1.5 GB" },
        { qint64(1024) * 1024 * 1024 * 1024, "1024.0 GB" },
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(formatBytes(n), text) << n;
}

TEST(Initials, Table)
{
    // Takes the first character of the first and of the last word, in upper case; one word gives
    // one letter, and no name or a blank one gives "?". A character here is what a reader sees,
    // which may be several code points.
    const std::pair<std::optional<QString>, const char *> cases[] = {
        { std::nullopt, "?" }, { QString(), "?" }, { QString("   \t "), "?" }, { QString("  ada  "), "A" },
        { QString("ada lovelace"), "AL" },
        { QString("Ada  King\tof Lovelace"), "AL" }, // middle names ignored, any white space
        { QString("émile zola"), "ÉZ" },
        { QString::fromUtf8("e\u0301mile"), "E\u0301" }, // a combining accent stays with its letter
        { QString::fromUtf8("\U0001F600 smile"), "\U0001F600S" }, // a surrogate pair is one character
        { QString::fromUtf8("\U0001F44D\U0001F3FD ok"), "\U0001F44D\U0001F3FDO" }, // emoji with skin tone
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(Initials::fromDisplayName(name), QString::fromUtf8(expected))
            << name.value_or("<none>").toStdString();
}

TEST(IdentityRules, LabelsAndMonogram)
{
    EXPECT_FALSE(FormatBridge::showsIdentity(QVariant()));
    // A null from QML arrives as a QVariant holding nullptr, which is valid as a variant, so it
    // needs a case beside the empty variant.
    EXPECT_FALSE(FormatBridge::showsIdentity(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(FormatBridge::showsIdentity(QString("  ")));
    EXPECT_TRUE(FormatBridge::showsIdentity(QString("Ada")));
    EXPECT_FALSE(FormatBridge::showsTitle(QString(" ")));
    EXPECT_EQ(FormatBridge::monogram(""), "?");
    EXPECT_EQ(FormatBridge::monogram("acme"), "A");
    // The first argument wins: when it is false, even "open" shows nothing. When it is true, the
    // state alone decides.
    EXPECT_EQ(FormatBridge::badgeMode(false, "open"), "nothing");
    EXPECT_EQ(FormatBridge::badgeMode(true, "hidden"), "nothing");
    EXPECT_EQ(FormatBridge::badgeMode(true, "semiOpen"), "badge");
    EXPECT_EQ(FormatBridge::badgeMode(true, "open"), "badgeAndName");
}
