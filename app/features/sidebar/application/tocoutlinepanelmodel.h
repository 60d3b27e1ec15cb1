// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/outline/application/tocrowsmodel.h"
#include "features/outline/domain/tocentry.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::app {
class AppScope;
namespace stageview {
class StageHeadingOffsetsProvider;
class StageScrollOffsetProvider;
class TocJumpRequestNotifier;
class TocPanelStateNotifier;
} // namespace stageview
} // namespace orvanta::app

namespace orvanta::app::outline {

class TocEntriesFamily;
class TocEntriesProvider;

/// The outline panel of one slot: its entries, the highlighted one (follows the stage),
/// the keyboard cursor, expanded or not, and the jumps.
class TocOutlinePanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY slotChanged)
    /// The slot's title, for the header.
    Q_PROPERTY(QString slotTitle READ slotTitle WRITE setSlotTitle NOTIFY slotChanged)
    /// "Outline · " + title.
    Q_PROPERTY(QString headerText READ headerText NOTIFY slotChanged)
    /// The panel shows at all: three entries or more.
    Q_PROPERTY(bool shown READ shown NOTIFY entriesChanged)
    /// The rows (TocRowsModel), for a view that makes only the rows it shows.
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    /// The row of the heading at the top of the stage; -1 for none.
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY highlightChanged)
    /// The keyboard cursor, clamped to the list.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY panelStateChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY panelStateChanged)
    /// Accessible name of the expand button.
    Q_PROPERTY(QString toggleName READ toggleName NOTIFY panelStateChanged)
public:
    explicit TocOutlinePanelModel(QObject *parent = nullptr);
    TocOutlinePanelModel(AppScope &scope, QObject *parent = nullptr);
    ~TocOutlinePanelModel() override;

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    QString slotTitle() const { return m_slotTitle; }
    void setSlotTitle(const QString &title);
    QString headerText() const;
    bool shown() const;
    TocRowsModel *rows() { return &m_rows; }
    int count() const;
    int highlightedIndex() const;
    int selectedIndex() const;
    bool expanded() const;
    QString toggleName() const;

    Q_INVOKABLE void toggleExpanded();
    /// Up (-1) or Down (+1): moves the cursor, clamped to the list.
    Q_INVOKABLE void moveSelection(int delta);
    /// Enter: jumps to the entry under the cursor.
    Q_INVOKABLE void activateSelected();
    /// A click on a row, or Enter: selects the row and asks the stage to jump there.
    Q_INVOKABLE void activate(int index);

Q_SIGNALS:
    void slotChanged();
    void entriesChanged();
    void highlightChanged();
    void panelStateChanged();

private:
    const QList<TocEntry> &list() const { return m_rows.entries(); }
    void takeEntries();
    void updateHighlight();

    AppScope &m_scope;
    TocEntriesFamily &m_family;
    stageview::TocPanelStateNotifier &m_panel;
    stageview::TocJumpRequestNotifier &m_jumps;
    stageview::StageHeadingOffsetsProvider &m_offsets;
    stageview::StageScrollOffsetProvider &m_scroll;
    QString m_slotId;
    QString m_slotTitle;
    std::shared_ptr<TocEntriesProvider> m_entries;
    TocRowsModel m_rows;
    int m_highlighted = -1;
};

} // namespace orvanta::app::outline
