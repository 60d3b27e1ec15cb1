// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/chrome/application/chromedrawernotifier.h"

#include "core/state/appscope.h"

#include <QQmlEngine>

namespace orvanta::app::chrome {

// Opens and closes a drawer from hover, edge and click events, using three timers over one
// open/pinned state. Entering the drawer cancels a pending close, leaving it starts one, and a
// click pins it open for a while. set() emits changed() only on a real change.
ChromeDrawerNotifier::ChromeDrawerNotifier(AppScope &scope)
    : m_pinTimer(scope.get<Scheduler>())
    , m_closeTimer(scope.get<Scheduler>())
    , m_edgeTimer(scope.get<Scheduler>())
{
}

void ChromeDrawerNotifier::set(ChromeDrawerState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT changed();
}

void ChromeDrawerNotifier::openOnHover()
{
    m_closeTimer.cancel();
    if (!m_state.isOpen)
        set({ true, false });
}

void ChromeDrawerNotifier::closeOnExit()
{
    if (m_state.isPinned)
        return;
    m_closeTimer.restart(kCloseDelayMs, [this] {
        if (!m_state.isPinned)
            set({ false, false });
    });
}

void ChromeDrawerNotifier::cancelPendingClose()
{
    m_closeTimer.cancel();
}

void ChromeDrawerNotifier::pinAfterClick()
{
    m_closeTimer.cancel();
    m_pinTimer.cancel();
    set({ true, true });
    m_pinTimer.restart(kPinMs, [this] {
        set({ true, false });
        // Exits were ignored while pinned, so the close delay is started here; otherwise the
        // drawer could stay open after the pointer left.
        closeOnExit();
    });
}

void ChromeDrawerNotifier::edgeEntered()
{
    if (m_state.isOpen)
        return;
    // The drawer opens only if the pointer stays at the edge until the timer fires.
    m_edgeTimer.restart(kEdgeHoverMs, [this] { openOnHover(); });
}

void ChromeDrawerNotifier::edgeLeft()
{
    m_edgeTimer.cancel();
}

double ghostOpacity(bool recordingOrPaused, bool hovered)
{
    return recordingOrPaused && !hovered ? 0.1 : 1.0;
}

} // namespace orvanta::app::chrome
