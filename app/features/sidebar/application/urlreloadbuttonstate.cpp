// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/urlreloadbuttonstate.h"

#include "core/state/appscope.h"
#include "features/stageview/application/stagestate.h"

namespace orvanta::app::sidebar {

using stageview::UrlReloadStatus;

// Turns the reload state that a shared provider keeps per slot into the strings and the flag a
// tile's button binds to. Nothing is cached here: the getters ask the provider again for the
// current slot id, and the one changed signal covers both a new id and a new state of that id.
UrlReloadButtonState::UrlReloadButtonState(QObject *parent)
    : UrlReloadButtonState(AppScope::require(), parent)
{
}

UrlReloadButtonState::UrlReloadButtonState(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_state(scope.get<stageview::UrlSlotReloadStateProvider>())
    , m_requests(scope.get<stageview::UrlSlotReloadRequestProvider>())
{
    // The signal carries the id of the slot that changed; other ids are dropped so that this
    // tile's bindings are not read again for them.
    connect(&m_state, &stageview::UrlSlotReloadStateProvider::changed, this, [this](const QString &id) {
        if (id == m_slotId)
            Q_EMIT changed();
    });
}

void UrlReloadButtonState::setSlotId(const QString &id)
{
    if (id == m_slotId)
        return;
    m_slotId = id;
    Q_EMIT changed();
}

QString UrlReloadButtonState::status() const
{
    switch (m_state.stateFor(m_slotId).status) {
    case UrlReloadStatus::Loading:
        return QStringLiteral("loading");
    case UrlReloadStatus::Error:
        return QStringLiteral("error");
    case UrlReloadStatus::Idle:
        break;
    }
    return QStringLiteral("idle");
}

QString UrlReloadButtonState::tooltip() const
{
    const stageview::UrlReloadState s = m_state.stateFor(m_slotId);
    if (s.status == UrlReloadStatus::Error)
        return s.description.value_or(QStringLiteral("Reload failed"));
    return QStringLiteral("Reload");
}

bool UrlReloadButtonState::enabled() const
{
    return m_state.stateFor(m_slotId).status != UrlReloadStatus::Loading;
}

void UrlReloadButtonState::reload()
{
    if (m_slotId.isEmpty() || !enabled())
        return;
    // Marked before the request goes out: a handler that reports its outcome at once would
    // otherwise have it overwritten by the loading state.
    m_state.markLoading(m_slotId);
    m_requests.request(m_slotId);
}

} // namespace orvanta::app::sidebar
