// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotlistmodel.h"

#include "core/errors/apperror.h"
#include "core/state/appscope.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"

#include <QJSEngine>

namespace orvanta::app {

namespace {

// Presents the ordered slot list to QML as a flat, read-only model, together with the active slot.
// Rows are read directly from the slots provider, so the model holds no copy. select() only
// records the user's wish; the active id is worked out elsewhere and returns through its own
// signal.
QString typeName(SlotType type)
{
    switch (type) {
    case SlotType::markdown:
        return QStringLiteral("markdown");
    case SlotType::html:
        return QStringLiteral("html");
    case SlotType::url:
        return QStringLiteral("url");
    }
    return {};
}

} // namespace

SlotListModel::SlotListModel(AppScope &scope)
    : m_slots(scope.get<SlotsProvider>())
    , m_activeId(scope.get<ActiveSlotIdProvider>())
    , m_selected(scope.get<UserSelectedSlotIdProvider>())
{
    // Any list change resets the whole model rather than single rows, so views read every row
    // again.
    connect(&m_slots, &SlotsProvider::changed, this, [this] {
        beginResetModel();
        endResetModel();
        Q_EMIT countChanged();
    });
    connect(&m_activeId, &ActiveSlotIdProvider::changed, this, &SlotListModel::activeSlotChanged);
    // The type of the active slot can change without its id changing.
    connect(&m_slots, &SlotsProvider::changed, this, &SlotListModel::activeSlotChanged);
}

int SlotListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_slots.value().size());
}

QVariant SlotListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_slots.value().size())
        return {};
    const Slot &s = m_slots.value()[index.row()];
    switch (role) {
    case SlotIdRole:
        return s.id();
    case Qt::DisplayRole:
    case TitleRole:
        return s.title();
    case TypeRole:
        return typeName(s.type());
    case SourceRole:
        return s.source();
    default:
        return {};
    }
}

QHash<int, QByteArray> SlotListModel::roleNames() const
{
    return { { SlotIdRole, "slotId" }, { TitleRole, "title" }, { TypeRole, "type" }, { SourceRole, "source" } };
}

int SlotListModel::count() const
{
    return int(m_slots.value().size());
}

QString SlotListModel::activeSlotId() const
{
    return m_activeId.value().value_or(QString());
}

QString SlotListModel::activeSlotType() const
{
    if (!m_activeId.value())
        return {};
    // The id may name a slot that has just left the list; the type is then empty.
    const std::optional<Slot> s = m_slots.find(*m_activeId.value());
    return s ? typeName(s->type()) : QString();
}

void SlotListModel::select(const QString &slotId)
{
    // An empty id clears the selection, which makes the first slot active again.
    m_selected.set(slotId.isEmpty() ? std::nullopt : std::optional<QString>(slotId));
}

} // namespace orvanta::app
