// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotselection.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

// Works out which slot of the active workspace is active, as a chain of cached values. The user's
// choice and the slot list feed the active id; that id and the list feed the active slot. Each
// stage recomputes when an input signals a change and emits its own signal only when its result
// differs. The stored choice may name a slot that is not in the list, and only the active id falls
// back to the first one.
UserSelectedSlotIdProvider::UserSelectedSlotIdProvider(AppScope &scope)
{
    // The id provider emits only when the id really changed.
    connect(&scope.get<ActiveWorkspaceIdProvider>(), &ActiveWorkspaceIdProvider::changed, this,
        [this] { set(std::nullopt); });
}

void UserSelectedSlotIdProvider::set(std::optional<QString> id)
{
    if (id == m_value)
        return;
    m_value = std::move(id);
    Q_EMIT changed();
}

// --- activeSlotIdProvider

ActiveSlotIdProvider::ActiveSlotIdProvider(AppScope &scope)
    : m_selected(scope.get<UserSelectedSlotIdProvider>())
    , m_slots(scope.get<SlotsProvider>())
{
    connect(&m_selected, &UserSelectedSlotIdProvider::changed, this, &ActiveSlotIdProvider::recompute);
    connect(&m_slots, &SlotsProvider::changed, this, &ActiveSlotIdProvider::recompute);
    recompute();
}

void ActiveSlotIdProvider::recompute()
{
    std::optional<QString> next;
    // With slots a, b, c and the choice b, the id is b. If b leaves the list the id becomes a, but
    // the choice stays stored, so b is active again should it return. An empty list gives no id.
    if (m_selected.value() && m_slots.find(*m_selected.value()))
        next = m_selected.value();
    else if (!m_slots.value().isEmpty())
        next = m_slots.value().first().id();
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

// --- activeSlotProvider

ActiveSlotProvider::ActiveSlotProvider(AppScope &scope)
    : m_id(scope.get<ActiveSlotIdProvider>())
    , m_slots(scope.get<SlotsProvider>())
{
    connect(&m_id, &ActiveSlotIdProvider::changed, this, &ActiveSlotProvider::recompute);
    // The id's signal alone is not enough: an edited slot can keep its id while its contents
    // differ.
    connect(&m_slots, &SlotsProvider::changed, this, &ActiveSlotProvider::recompute);
    recompute();
}

void ActiveSlotProvider::recompute()
{
    std::optional<Slot> next = m_id.value() ? m_slots.find(*m_id.value()) : std::nullopt;
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

} // namespace orvanta::app
