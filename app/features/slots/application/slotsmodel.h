// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/appexport.h"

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
class ORVANTA_APP_EXPORT SlotListModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SlotList)
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Empty when there is no slot.
    Q_PROPERTY(QString activeSlotId READ activeSlotId NOTIFY activeSlotChanged)
    /// "markdown", "html" or "url"; empty when there is no slot.
    Q_PROPERTY(QString activeSlotType READ activeSlotType NOTIFY activeSlotChanged)
public:
    enum Role { SlotIdRole = Qt::UserRole + 1, TitleRole, TypeRole, SourceRole };

    explicit SlotListModel(AppScope &scope);
    static SlotListModel *create(QQmlEngine *, QJSEngine *);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const;
    QString activeSlotId() const;
    QString activeSlotType() const;

    /// The user picks a slot (sidebar, switch action).
    Q_INVOKABLE void select(const QString &slotId);

signals:
    void countChanged();
    void activeSlotChanged();

private:
    SlotsProvider &m_slots;
    ActiveSlotIdProvider &m_activeId;
    UserSelectedSlotIdProvider &m_selected;
};

/// QML's hold on slotContentProvider(slotId): the member lives while the item does.
class ORVANTA_APP_EXPORT SlotContentHandle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SlotContent)
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY slotIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    /// The error's user message for application errors, else its text.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
public:
    explicit SlotContentHandle(QObject *parent = nullptr);
    /// For tests and C++ owners: a scope other than the running application's.
    SlotContentHandle(AppScope &scope, QObject *parent = nullptr);
    ~SlotContentHandle() override;

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    bool loading() const;
    bool hasError() const;
    QString errorText() const;
    QString content() const;

signals:
    void slotIdChanged();
    void changed();

private:
    AppScope *m_scope;
    QString m_slotId;
    std::shared_ptr<SlotContentProvider> m_member;
};

} // namespace orvanta::app
