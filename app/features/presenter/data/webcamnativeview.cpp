// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/data/webcamnativeview.h"

#include "core/state/hostendpoint.h"
#include "core/state/appscope.h"

#include <orvanta/channel/contracts/webcam.h>
#include <orvanta/channel/viewregistry.h>

namespace orvanta::app {

// Embeds the host's camera view as a child item and forwards this item's size and round flag to
// it. The view is made once, in the constructor; without a host, or when the host makes no view,
// the item stays empty and the setters skip it.
WebcamNativeView::WebcamNativeView(QQuickItem *parent)
    : QQuickItem(parent)
{
    channel::Endpoint *host = HostEndpoint::of(AppScope::current());
    if (!host)
        return;
    auto &views = channel::ViewRegistry::of(host->messenger());
    QObject *made = channel::contracts::webcam::createView(views, { .round = m_round });
    m_view = qobject_cast<QQuickItem *>(made);
    if (!m_view) {
        delete made;
        return;
    }
    // The QObject parent owns the view and deletes it with this item; the parent item only places
    // it in the scene.
    m_view->setParent(this);
    m_view->setParentItem(this);
    m_view->setAcceptedMouseButtons(Qt::NoButton);
    m_view->setAcceptHoverEvents(false);
}

void WebcamNativeView::setRound(bool round)
{
    if (m_round == round)
        return;
    m_round = round;
    if (m_view)
        channel::contracts::webcam::setRound(m_view, round);
    Q_EMIT roundChanged();
}

void WebcamNativeView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_view)
        m_view->setSize(newGeometry.size());
}

} // namespace orvanta::app
