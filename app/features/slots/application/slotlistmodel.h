// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class SlotsProvider;
class ActiveSlotIdProvider;
class UserSelectedSlotIdProvider;
class SlotContentFamily;
class SlotContentProvider;

/// The active workspace's slots in display order for the presenter screen (roles slotId,
/// title, type, source), the active slot and the selection intent.
class SlotListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Empty when there is no slot.
    Q_PROPERTY(QString activeSlotId READ activeSlotId NOTIFY activeSlotChanged)
    /// "markdown", "html" or "url"; empty when there is no slot.
    Q_PROPERTY(QString activeSlotType READ activeSlotType NOTIFY activeSlotChanged)
public:
    enum Role { SlotIdRole = Qt::UserRole + 1, TitleRole, TypeRole, SourceRole };

    explicit SlotListModel(AppScope &scope);
    static SlotListModel *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<SlotListModel>(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const;
    QString activeSlotId() const;
    QString activeSlotType() const;

    /// The user picks a slot (sidebar, switch action).
    Q_INVOKABLE void select(const QString &slotId);

Q_SIGNALS:
    void countChanged();
    void activeSlotChanged();

private:
    SlotsProvider &m_slots;
    ActiveSlotIdProvider &m_activeId;
    UserSelectedSlotIdProvider &m_selected;
};

} // namespace orvanta::app
