// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/application/tocrowsmodel.h"

#include <algorithm>

namespace orvanta::app::outline {

// Presents outline entries as a flat list model with text, level, indent and bold roles.
// setEntries replaces the list and tells views either to reset or which rows to read again.
int tocRowIndent(int level)
{
    // Level 1 gives 10, level 2 gives 22, and level 4 or deeper stays at 46.
    return 10 + 12 * std::clamp(level - 1, 0, 3);
}

int TocRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TocRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TocEntry &e = m_entries.at(index.row());
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        return e.text;
    case LevelRole:
        return e.level;
    case IndentRole:
        return tocRowIndent(e.level);
    case BoldRole:
        return e.level == 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> TocRowsModel::roleNames() const
{
    return { { TextRole, "text" }, { LevelRole, "level" }, { IndentRole, "indent" }, { BoldRole, "bold" } };
}

void TocRowsModel::setEntries(const QList<TocEntry> &entries)
{
    // A different count resets the model; with an equal count the rows stay in place and just
    // their data is reported as changed.
    if (entries.size() != m_entries.size()) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
        return;
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i] == m_entries[i])
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    m_entries = entries;
    // One range spans the first to the last difference: if rows 1 and 3 changed, row 2 is reported
    // too. The new entries are already stored, so views read them when notified.
    if (first >= 0)
        Q_EMIT dataChanged(index(first), index(last));
}

} // namespace orvanta::app::outline
