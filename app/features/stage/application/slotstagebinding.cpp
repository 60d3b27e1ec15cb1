// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/application/slotstagebinding.h"

#include "core/state/appscope.h"
#include "features/slots/application/slotselection.h"

namespace orvanta::app::stage {

// Derives from the active slot which stage is shown and what it loads. The getters read the slot
// afresh on each call; only the identity string is kept, so that recompute() can tell a slot that
// needs a new stage instance from one whose details changed.
SlotStageBinding::SlotStageBinding(QObject *parent)
    : SlotStageBinding(AppScope::require(), parent)
{
}

SlotStageBinding::SlotStageBinding(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_active(scope.get<ActiveSlotProvider>())
{
    m_identity = identity();
    connect(&m_active, &ActiveSlotProvider::changed, this, &SlotStageBinding::recompute);
}

void SlotStageBinding::recompute()
{
    const QString next = identity();
    if (next != m_identity) {
        // Stored before the signal, so a handler that leads back here compares against the new
        // identity.
        m_identity = next;
        Q_EMIT keyChanged();
    }
    // Sent even when the identity is unchanged, because a new address in the same https slot
    // changes only pageUrl.
    Q_EMIT changed();
}

QString SlotStageBinding::kind() const
{
    const auto &s = m_active.value();
    if (!s)
        return QStringLiteral("empty");
    return s->type() == SlotType::markdown ? QStringLiteral("markdown") : QStringLiteral("web");
}

QString SlotStageBinding::key() const
{
    const auto &s = m_active.value();
    if (!s)
        return {};
    return (s->type() == SlotType::markdown ? QStringLiteral("markdown-") : QStringLiteral("webview-")) + s->id();
}

// A web stage is made for one type of page: switching a slot between a local page and an
// https address, or giving a local page a bookmark, needs a new instance too.
QString SlotStageBinding::identity() const
{
    const auto &s = m_active.value();
    if (!s || s->type() == SlotType::markdown)
        return key();
    // A bookmarked local page in slot "a" gives "webview-a|file|bookmark" while key() stays
    // "webview-a". Losing the bookmark therefore raises keyChanged although the key reads the
    // same.
    return key() + (s->type() == SlotType::url ? QStringLiteral("|url") : QStringLiteral("|file"))
        + (s->sourceBookmark() ? QStringLiteral("|bookmark") : QString());
}

QString SlotStageBinding::slotId() const
{
    const auto &s = m_active.value();
    return s ? s->id() : QString();
}

bool SlotStageBinding::urlSlot() const
{
    const auto &s = m_active.value();
    return s && s->type() == SlotType::url;
}

QUrl SlotStageBinding::pageUrl() const
{
    const auto &s = m_active.value();
    if (!s || s->type() == SlotType::markdown)
        return {};
    if (s->type() == SlotType::url)
        return QUrl(s->source());
    return QUrl::fromLocalFile(s->source());
}

} // namespace orvanta::app::stage
