// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/outline/domain/tocentry.h"

#include <QAbstractListModel>

namespace orvanta::app::outline {

/// The outline's rows for a list view that makes only the rows it shows: roles text,
/// level, indent (logical pixels) and bold.
class TocRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TextRole = Qt::UserRole + 1, LevelRole, IndentRole, BoldRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TocEntry> &entries() const { return m_entries; }
    /// An outline of the same length (a heading edited and reloaded) changes its rows in
    /// place, so the view keeps its rows and its place; any other resets.
    void setEntries(const QList<TocEntry> &entries);

private:
    QList<TocEntry> m_entries;
};

/// Left indent of an outline row: 10 + 12 × (level − 1, limited to 0 … 3).
int tocRowIndent(int level);

} // namespace orvanta::app::outline
