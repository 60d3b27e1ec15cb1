// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotcontenthandle.h"

#include "core/errors/apperror.h"
#include "core/state/appscope.h"
#include "features/slots/application/slotcontent.h"

namespace orvanta::app {

// Gives QML the content of one slot, chosen by id. setSlotId() swaps the shared provider it holds
// and forwards that provider's changes, and the getters read straight from it without a copy of
// their own. Without a provider they return false or empty text.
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
    // Others may share the old member and keep it alive, so its signals must be cut before it is
    // released.
    if (m_member)
        disconnect(m_member.get(), nullptr, this, nullptr);
    m_member.reset();
    if (!id.isEmpty() && m_scope) {
        m_member = m_scope->get<SlotContentFamily>().acquire(id);
        connect(m_member.get(), &SlotContentProvider::changed, this, &SlotContentHandle::changed);
    }
    Q_EMIT slotIdChanged();
    // Emitted even when no member is held, so bindings drop the former slot's values.
    Q_EMIT changed();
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
    // Rethrowing is how the stored exception's type is found.
    try {
        std::rethrow_exception(failure->error);
    } catch (const AppError &e) {
        return e.userMessage();
    } catch (...) {
        return failure->text;
    }
}

QString SlotContentHandle::content() const
{
    const QString *text = m_member ? m_member->value().data() : nullptr;
    return text ? *text : QString();
}

} // namespace orvanta::app
