// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotsmodel.h"

#include "core/errors/apperror.h"
#include "core/state/appscope.h"
#include "features/slots/application/slotproviders.h"

#include <QJSEngine>

namespace orvanta::app {

namespace {

// Presents the slot list and the text of single slots to QML. The list model keeps no rows of its
// own: it reads the slot and active id providers on demand and forwards their change signals.
// Selecting writes only the user's choice; the resulting active id comes back through its
// provider. A content handle holds a shared member of the content family for its current id and
// turns that member's async value into loading, error and text.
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
    connect(&m_slots, &SlotsProvider::changed, this, [this] {
        // Views drop their rows and read them all again, whichever slot changed.
        beginResetModel();
        endResetModel();
        emit countChanged();
    });
    connect(&m_activeId, &ActiveSlotIdProvider::changed, this, &SlotListModel::activeSlotChanged);
    // The type of the active slot can change without its id changing.
    connect(&m_slots, &SlotsProvider::changed, this, &SlotListModel::activeSlotChanged);
}

SlotListModel *SlotListModel::create(QQmlEngine *, QJSEngine *)
{
    auto *self = &AppScope::current()->get<SlotListModel>();
    // The scope owns the model. Without this the QML engine could take ownership and delete an
    // object the scope still holds.
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

int SlotListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows exist only under the invalid root index.
    return parent.isValid() ? 0 : int(m_slots.value().size());
}

QVariant SlotListModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reset may point past the end of a shorter list.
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
    // These names replace the default ones, so QML reads the title as "title"; DisplayRole serves
    // views that ask for it by number.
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
    const std::optional<Slot> s = m_slots.find(*m_activeId.value());
    return s ? typeName(s->type()) : QString();
}

void SlotListModel::select(const QString &slotId)
{
    // An empty id clears the choice, which makes the first slot active.
    m_selected.set(slotId.isEmpty() ? std::nullopt : std::optional<QString>(slotId));
}

// --- SlotContent

SlotContentHandle::SlotContentHandle(QObject *parent)
    : QObject(parent)
    , m_scope(AppScope::current())
{
}

SlotContentHandle::SlotContentHandle(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(&scope)
{
}

SlotContentHandle::~SlotContentHandle() = default;

void SlotContentHandle::setSlotId(const QString &id)
{
    if (id == m_slotId)
        return;
    m_slotId = id;
    // The member is shared and may live on with another holder, so dropping the pointer alone
    // would not stop its signals from reaching this handle.
    if (m_member)
        disconnect(m_member.get(), nullptr, this, nullptr);
    m_member.reset();
    // With an empty id or no scope there is no member, and the handle then reports no loading, no
    // error and empty text.
    if (!id.isEmpty() && m_scope) {
        m_member = m_scope->get<SlotContentFamily>().acquire(id);
        connect(m_member.get(), &SlotContentProvider::changed, this, &SlotContentHandle::changed);
    }
    emit slotIdChanged();
    emit changed();
}

bool SlotContentHandle::loading() const
{
    return m_member && m_member->value().isLoading();
}

bool SlotContentHandle::hasError() const
{
    return m_member && m_member->value().hasError();
}

QString SlotContentHandle::errorText() const
{
    const auto *failure = m_member ? m_member->value().failure() : nullptr;
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure->error);
    } catch (const AppError &e) {
        return e.userMessage();
    } catch (...) {
        // An exception that is not an AppError has no user message, so the text stored with the
        // failure is shown.
        return failure->text;
    }
}

QString SlotContentHandle::content() const
{
    // An empty result can mean an empty file or no data yet; loading() and hasError() tell them
    // apart.
    const QString *text = m_member ? m_member->value().data() : nullptr;
    return text ? *text : QString();
}

} // namespace orvanta::app
