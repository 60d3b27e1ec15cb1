// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/cameraviews.h"

#include "webcam/webcampreviewitem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>

#include <algorithm>

namespace orvanta::host {

namespace {

struct Walk {
    qreal dpr = 1;
    std::vector<ShownCamera> found;

    QRect pixelsOf(const QQuickItem *item) const
    {
        const QRectF scene = item->mapRectToScene(item->boundingRect());
        return QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect();
    }

    void visit(QQuickItem *item, qreal opacity)
    {
        // Hidden or transparent items draw nothing, and neither do their children.
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity <= 0.001)
            return;
        // Qt Quick paints children of negative z before their parent, the rest after it,
        // each group in z order and otherwise in the order of the list.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        auto child = children.cbegin();
        for (; child != children.cend() && (*child)->z() < 0; ++child)
            visit(*child, opacity);
        self(item, opacity);
        for (; child != children.cend(); ++child)
            visit(*child, opacity);
    }

    void self(QQuickItem *item, qreal opacity)
    {
        if (auto *view = qobject_cast<WebcamPreviewItem *>(item)) {
            // A view that fades in or out is left to the window's own frames.
            if (view->started() && view->ready() && opacity >= 0.999 && view->width() >= 1 && view->height() >= 1) {
                // The size the view draws its picture at, so the two match pixel for pixel.
                const QPointF topLeft = view->mapToScene(QPointF()) * dpr;
                const QRect box(topLeft.toPoint(), (view->size() * dpr).toSize());
                found.push_back({ view, { box, view->round(), {}, view->shownFrame() } });
                return;
            }
        }
        if (found.empty() || !item->flags().testFlag(QQuickItem::ItemHasContents))
            return;
        const QRect drawn = pixelsOf(item);
        for (ShownCamera &shown : found)
            if (const QRect covered = drawn.intersected(shown.placement.box); !covered.isEmpty())
                shown.placement.holes.push_back(covered);
    }
};

} // namespace

std::vector<ShownCamera> shownCamerasOf(QQuickWindow *window)
{
    // Every frame grab asks: a window without a started view is not walked.
    if (WebcamPreviewItem::startedCount() == 0)
        return {};
    Walk walk;
    walk.dpr = window->effectiveDevicePixelRatio();
    walk.visit(window->contentItem(), 1.0);
    std::erase_if(walk.found, [](const ShownCamera &shown) {
        QRegion open(shown.placement.box);
        for (const QRect &hole : shown.placement.holes)
            open -= hole;
        return open.isEmpty();
    });
    return std::move(walk.found);
}

} // namespace orvanta::host
