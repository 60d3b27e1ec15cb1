// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/sidebarslotsmodel.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/sidebar/domain/sidebarrules.h"
#include "features/sidebar/domain/sidebartexts.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"

#include <QPointer>

namespace orvanta::app::sidebar {

// Feeds the slot tiles to the views from m_slots, a private copy of the provider's list, and works
// out the active and locked flags when a row is read. Edits leave that copy alone: reorder,
// duplicate and delete go to SlotRepo, and the rows change only when SlotsProvider signals and
// reload() takes over the new list. The void methods called from QML start the matching coroutine
// through launchGuarded; those coroutines turn an AppError from the slot repository into a snack
// bar. Deleting may take two rounds, with requestDelete first and confirmDelete after the user's
// answer.
SidebarSlotsModel::SidebarSlotsModel(QObject *parent)
    : SidebarSlotsModel(AppScope::require(), parent)
{
}

SidebarSlotsModel::SidebarSlotsModel(AppScope &scope, QObject *parent)
    : QAbstractListModel(parent)
    , m_scope(scope)
    , m_slotsProvider(scope.get<SlotsProvider>())
    , m_activeId(scope.get<ActiveSlotIdProvider>())
    , m_workspace(scope.get<ActiveWorkspaceProvider>())
    , m_recording(scope.get<RecordingStateNotifier>())
    , m_slots(m_slotsProvider.value())
{
    connect(&m_slotsProvider, &SlotsProvider::changed, this, &SidebarSlotsModel::reload);
    connect(&m_activeId, &ActiveSlotIdProvider::changed, this, &SidebarSlotsModel::refreshFlags);
    connect(&m_recording, &RecordingStateNotifier::changed, this, &SidebarSlotsModel::refreshFlags);
    connect(&m_workspace, &ActiveWorkspaceProvider::changed, this, &SidebarSlotsModel::workspaceChanged);
}

void SidebarSlotsModel::reload()
{
    const QList<Slot> next = m_slotsProvider.value();
    // A model reset makes views rebuild their delegates, so a signal that brings an equal list
    // ends here.
    if (next == m_slots)
        return;
    // Must be compared before m_slots is replaced. countChanged also notifies headerText and
    // canDelete, which derive from the size.
    const bool countChange = next.size() != m_slots.size();
    beginResetModel();
    m_slots = next;
    endResetModel();
    if (countChange)
        Q_EMIT countChanged();
    // The active id may be unchanged, but its lookup runs over m_slots: a new title, or the slot's
    // removal, changes activeSlotTitle or activeSlotId.
    Q_EMIT activeChanged();
}

void SidebarSlotsModel::refreshFlags()
{
    // An empty list has no last row to name in the range. The whole list is reported because a new
    // active slot changes two rows, the old one and the new one.
    if (!m_slots.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_slots.size()) - 1), { ActiveRole, LockedRole });
    Q_EMIT activeChanged();
}

int SidebarSlotsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invalid root index has rows, and an item has no children.
    return parent.isValid() ? 0 : int(m_slots.size());
}

bool SidebarSlotsModel::isActive(const Slot &slot) const
{
    // The active id is optional; without one the comparison is false for every slot.
    return m_activeId.value() == slot.id();
}

bool SidebarSlotsModel::recording() const
{
    return m_recording.value() == RecState::recording;
}

QVariant SidebarSlotsModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so only the upper end needs a check.
    if (!index.isValid() || index.row() >= m_slots.size())
        return {};
    const Slot &s = m_slots.at(index.row());
    switch (role) {
    case SlotIdRole:
        return s.id();
    case TitleRole:
        return s.title();
    case TypeRole:
        return nameOf(s.type());
    case TypeChipRole:
        return typeChip(s.type());
    case NumberRole:
        return index.row() + 1;
    case ActiveRole:
        return isActive(s);
    case LockedRole:
        return tileLocked(recording(), isActive(s));
    case IsUrlRole:
        return s.type() == SlotType::url;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarSlotsModel::roleNames() const
{
    return { { SlotIdRole, "slotId" }, { TitleRole, "title" }, { TypeRole, "type" }, { TypeChipRole, "typeChip" },
        { NumberRole, "number" }, { ActiveRole, "active" }, { LockedRole, "locked" }, { IsUrlRole, "isUrl" } };
}

QString SidebarSlotsModel::workspaceName() const
{
    const Workspace *w = m_workspace.workspace();
    return texts::workspaceName(w ? w->name() : QString());
}

QString SidebarSlotsModel::headerText() const
{
    return texts::slotsHeader(count());
}

bool SidebarSlotsModel::canDelete() const
{
    // The qualifier is needed: inside the class, plain canDelete finds this member without
    // parameters and hides the free rule.
    return sidebar::canDelete(count());
}

QString SidebarSlotsModel::activeSlotId() const
{
    const auto &id = m_activeId.value();
    // An id that is not in m_slots reads as no active slot, so the id and the title always agree
    // with the tiles.
    return id && find(*id) ? *id : QString();
}

QString SidebarSlotsModel::activeSlotTitle() const
{
    const auto &id = m_activeId.value();
    const std::optional<Slot> s = id ? find(*id) : std::nullopt;
    return s ? s->title() : QString();
}

// Returns a copy and not a pointer into m_slots, so the result outlives a reload().
std::optional<Slot> SidebarSlotsModel::find(const QString &slotId) const
{
    for (const Slot &s : m_slots)
        if (s.id() == slotId)
            return s;
    return std::nullopt;
}

void SidebarSlotsModel::select(const QString &slotId)
{
    m_scope.get<UserSelectedSlotIdProvider>().set(slotId);
}

QCoro::Task<> SidebarSlotsModel::reorder(int oldIndex, int newIndexBeforeRemoval)
{
    const QString workspaceId = m_workspace.workspaceId();
    const auto &active = m_activeId.value();
    // With slots A, B, C, a drop of index 0 into gap 2 gives B, A, C. No list comes back for a
    // drop that changes nothing or is locked, and then nothing is written.
    const std::optional<QStringList> ids
        = reorderedIds(m_slots, oldIndex, newIndexBeforeRemoval, recording(), active.value_or(QString()));
    if (!ids || workspaceId.isEmpty())
        co_return;
    // Fetched before the await, so the error path uses this reference and touches no member of a
    // model that may be gone by then.
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    try {
        QCoro::Task<> task = m_scope.get<SlotRepo>().reorder(workspaceId, *ids);
        co_await std::move(task);
    } catch (const AppError &e) {
        notices.showErrorSnackBar(e.userMessage());
    }
}

// The id is taken by value because the coroutine keeps its own copy across suspension; a reference
// could dangle once the caller returns.
QCoro::Task<> SidebarSlotsModel::duplicateSlot(QString slotId)
{
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    try {
        QCoro::Task<Slot> task = m_scope.get<SlotRepo>().duplicate(slotId);
        co_await std::move(task);
    } catch (const AppError &e) {
        notices.showErrorSnackBar(e.userMessage());
    }
}

QCoro::Task<> SidebarSlotsModel::deleteSlot(QString slotId)
{
    if (!canDelete() || !find(slotId))
        co_return;
    // The model can be destroyed while the history is being read. QPointer turns null then, and
    // the check after the await stops before any member is used.
    QPointer<SidebarSlotsModel> self(this);
    QCoro::Task<bool> asking = m_scope.get<RecordingHistoryRepo>().wasSlotUsedRecently(slotId);
    const bool usedRecently = co_await std::move(asking);
    if (!self)
        co_return;
    // The slot is looked up again since the list may have changed during the await; if it is gone,
    // no question is asked. This task ends here either way, and the user's answer comes in through
    // confirmDelete.
    if (usedRecently) {
        if (const std::optional<Slot> s = find(slotId))
            Q_EMIT deleteConfirmationRequested(slotId, texts::deleteTitle(), texts::deleteQuestion(s->title()));
        co_return;
    }
    QCoro::Task<> deleting = deleteConfirmed(slotId);
    co_await std::move(deleting);
}

QCoro::Task<> SidebarSlotsModel::deleteConfirmed(QString slotId)
{
    // The tile may be gone, or the list down to one, by the time the answer comes.
    if (!canDelete() || !find(slotId))
        co_return;
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    try {
        QCoro::Task<> task = m_scope.get<SlotRepo>().deleteSlot(slotId);
        co_await std::move(task);
    } catch (const AppError &e) {
        notices.showErrorSnackBar(e.userMessage());
    }
}

// QML cannot await a task, so this method and the three below hand theirs to launchGuarded and
// return without waiting for the repository.
void SidebarSlotsModel::move(int oldIndex, int newIndexBeforeRemoval)
{
    launchGuarded(reorder(oldIndex, newIndexBeforeRemoval));
}

void SidebarSlotsModel::duplicate(const QString &slotId)
{
    launchGuarded(duplicateSlot(slotId));
}

void SidebarSlotsModel::requestDelete(const QString &slotId)
{
    launchGuarded(deleteSlot(slotId));
}

void SidebarSlotsModel::confirmDelete(const QString &slotId)
{
    launchGuarded(deleteConfirmed(slotId));
}

int SidebarSlotsModel::gapAt(const QVariantList &tileCentres, double y)
{
    // With centres 20, 60 and 100, y = 70 gives gap 2, between the second and third tile. A centre
    // exactly at y is not counted. The result runs from 0 to the number of tiles and fits move()
    // as newIndexBeforeRemoval.
    int gap = 0;
    for (const QVariant &c : tileCentres)
        if (c.toDouble() < y)
            ++gap;
    return gap;
}

} // namespace orvanta::app::sidebar
