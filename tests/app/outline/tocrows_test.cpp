// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/tocrowsmodel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta::app::outline;

namespace {
// Checks the list model behind the outline panel: what each row shows for its heading level, and
// which signals a new outline causes. A list of equal length is changed in place through
// dataChanged, while another length resets the model. The distinction matters to a view, which
// drops its rows on a reset.
TocEntry e(int level, const char *text)
{
    return { level, QString::fromUtf8(text), QString::fromUtf8(text).toLower() };
}
} // namespace

TEST(TocRows, ShowTextIndentAndWeightPerLevel)
{
    TocRowsModel rows;
    rows.setEntries({ e(1, "One"), e(2, "Two"), e(3, "Three"), e(4, "Four"), e(6, "Six") });
    ASSERT_EQ(rows.rowCount(), 5);
    struct Case {
        int row;
        const char *text;
        int indent;
        bool bold;
    };
    // The indent is 10 plus 12 for each level below the first and stops growing at level four:
    // level 3 gives 34, and levels 4 and 6 both give 46. Only level one is bold.
    const Case cases[] = { { 0, "One", 10, true }, { 1, "Two", 22, false }, { 2, "Three", 34, false },
        { 3, "Four", 46, false }, { 4, "Six", 46, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QModelIndex i = rows.index(c.row);
        EXPECT_EQ(rows.data(i, TocRowsModel::TextRole).toString(), c.text);
        EXPECT_EQ(rows.data(i, TocRowsModel::IndentRole).toInt(), c.indent);
        EXPECT_EQ(rows.data(i, TocRowsModel::BoldRole).toBool(), c.bold);
    }
    // With five rows, index(5) is invalid, and data() answers it with an invalid variant.
    EXPECT_FALSE(rows.data(rows.index(5), TocRowsModel::TextRole).isValid());
    EXPECT_EQ(rows.roleNames().value(TocRowsModel::IndentRole), "indent");
}

TEST(TocRows, AnOutlineOfTheSameLengthChangesInPlace)
{
    struct Case {
        const char *name;
        QList<TocEntry> next;
        bool reset;
        int first; // changed rows; -1 for none
        int last;
    };
    const QList<TocEntry> start = { e(1, "A"), e(2, "B"), e(2, "C"), e(2, "D") };
    // Edits are reported as one range from the first to the last changed row. In "two edited" rows
    // 1 and 3 differ, so the range is 1 to 3 and includes the unchanged row 2.
    const std::vector<Case> cases = {
        { "the same", start, false, -1, -1 },
        { "one edited", { e(1, "A"), e(2, "B2"), e(2, "C"), e(2, "D") }, false, 1, 1 },
        { "two edited", { e(1, "A"), e(2, "B2"), e(2, "C"), e(3, "D") }, false, 1, 3 },
        { "one added", { e(1, "A"), e(2, "B"), e(2, "C"), e(2, "D"), e(2, "E") }, true, -1, -1 },
        { "emptied", {}, true, -1, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TocRowsModel rows;
        rows.setEntries(start);
        // The spies are created after the first setEntries(), so the signals from filling the
        // model are not counted.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        rows.setEntries(c.next);
        EXPECT_EQ(rows.entries(), c.next);
        EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
        // Covers both the unchanged outline, which must stay silent, and the resets, which must
        // not send dataChanged as well.
        if (c.first < 0) {
            EXPECT_EQ(changes.size(), 0);
            continue;
        }
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), c.first);
        EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), c.last);
    }
}
