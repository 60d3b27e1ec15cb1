// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {
class AppScope;
class ActiveWorkspaceProvider;
class ActiveSlotIdProvider;
class RecordingStateNotifier;
class SlotsProvider;
} // namespace orvanta::app

namespace orvanta::app::sidebar {

/// The slot list sidebar's tiles (display order) and what the user does with them: select,
/// reorder, duplicate, delete. Roles: slotId, title, type, typeChip, number (1-based),
/// active, locked (recording and active: no drag), isUrl.
class SidebarSlotsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The workspace name for the header ("Workspace" when empty or without one).
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY workspaceChanged)
    /// "SLOTS · " + count.
    Q_PROPERTY(QString headerText READ headerText NOTIFY countChanged)
    /// The menu's Delete is enabled.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY countChanged)
    /// The active slot's id; empty without one.
    Q_PROPERTY(QString activeSlotId READ activeSlotId NOTIFY activeChanged)
    /// The active slot's title (for the outline header).
    Q_PROPERTY(QString activeSlotTitle READ activeSlotTitle NOTIFY activeChanged)
public:
    enum Role {
        SlotIdRole = Qt::UserRole + 1,
        TitleRole,
        TypeRole,
        TypeChipRole,
        NumberRole,
        ActiveRole,
        LockedRole,
        IsUrlRole
    };

    explicit SidebarSlotsModel(QObject *parent = nullptr);
    SidebarSlotsModel(AppScope &scope, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_slots.size()); }
    QString workspaceName() const;
    QString headerText() const;
    bool canDelete() const;
    QString activeSlotId() const;
    QString activeSlotTitle() const;

    /// A drop: move the tile at oldIndex to the gap newIndexBeforeRemoval (counted before
    /// the tile is taken out). Application errors become snack bars.
    QCoro::Task<> reorder(int oldIndex, int newIndexBeforeRemoval);
    QCoro::Task<> duplicateSlot(QString slotId);
    /// Delete from the menu: only with more than one slot; asks first when the slot was in
    /// a recent recording (deleteConfirmationRequested), else deletes.
    QCoro::Task<> deleteSlot(QString slotId);
    /// The confirmation was answered "Delete".
    QCoro::Task<> deleteConfirmed(QString slotId);

    /// The user picks a slot.
    Q_INVOKABLE void select(const QString &slotId);
    Q_INVOKABLE void move(int oldIndex, int newIndexBeforeRemoval);
    Q_INVOKABLE void duplicate(const QString &slotId);
    Q_INVOKABLE void requestDelete(const QString &slotId);
    Q_INVOKABLE void confirmDelete(const QString &slotId);
    /// The gap a tile dropped at y falls into: the number of tiles whose centre is above y.
    Q_INVOKABLE static int gapAt(const QVariantList &tileCentres, double y);

Q_SIGNALS:
    void countChanged();
    void workspaceChanged();
    void activeChanged();
    /// Ask before deleting: the title and the question to show.
    void deleteConfirmationRequested(const QString &slotId, const QString &title, const QString &question);

private:
    void reload();
    void refreshFlags();
    bool isActive(const Slot &slot) const;
    bool recording() const;
    std::optional<Slot> find(const QString &slotId) const;

    AppScope &m_scope;
    SlotsProvider &m_slotsProvider;
    ActiveSlotIdProvider &m_activeId;
    ActiveWorkspaceProvider &m_workspace;
    RecordingStateNotifier &m_recording;
    QList<Slot> m_slots;
};

} // namespace orvanta::app::sidebar
