// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/visual/roundedimage.h"

#include "core/io/imagefile.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>

namespace orvanta::app {

// Turns a local image file into a rounded picture and draws it as a single texture. Changes to
// source, radius, size, window or pixel ratio go through reload(), which queues one load(). That
// renders m_image in device pixels, sets m_newImage and requests a repaint, and updatePaintNode()
// then uploads the texture. Changes made before the component is complete wait for the load that
// componentComplete() starts.
QImage roundedCoverImage(const QString &path, QSize sizePx, qreal cornerRadiusPx)
{
    if (sizePx.isEmpty())
        return {};
    // Decoded at the size shown, not at the file's.
    const QImage decoded
        = readLocalImage(path, [sizePx](QSize size) { return size.scaled(sizePx, Qt::KeepAspectRatioByExpanding); });
    if (decoded.isNull())
        return {};
    QImage out(sizePx, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Capped at half the shorter side: 80 x 40 pixels with a radius of 100 gives 20.
    const qreal radius = std::min(cornerRadiusPx, std::min(sizePx.width(), sizePx.height()) / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(), QSizeF(sizePx)), radius, radius);
    painter.setClipPath(shape);
    // Zero or negative when the decoded image covers the target: 100 x 50 drawn into 50 x 50
    // starts at x = -25, cutting 25 pixels from each side.
    const QPoint offset((sizePx.width() - decoded.width()) / 2, (sizePx.height() - decoded.height()) / 2);
    painter.drawImage(offset, decoded);
    return out;
}

RoundedImage::RoundedImage(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void RoundedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        reload();
}

void RoundedImage::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    if (isComponentComplete())
        reload();
}

void RoundedImage::componentComplete()
{
    QQuickItem::componentComplete();
    reload();
}

void RoundedImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the image, since only the size affects its pixels.
    if (newGeometry.size() != oldGeometry.size() && isComponentComplete())
        reload();
}

void RoundedImage::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void RoundedImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The image is made for one pixel ratio, and a new window may have another.
    if ((change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) && isComponentComplete())
        reload();
}

void RoundedImage::reload()
{
    // Once per event-loop turn, however many properties changed together.
    if (m_loadQueued)
        return;
    m_loadQueued = true;
    QMetaObject::invokeMethod(this, &RoundedImage::load, Qt::QueuedConnection);
}

void RoundedImage::load()
{
    // Cleared first, so a change signalled from within this load can queue another.
    m_loadQueued = false;
    if (m_source.isEmpty()) {
        m_image = {};
        setStatus(Null);
    } else {
        const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
        // An item of 40 x 40 at a ratio of 1.5 gets an image of 60 x 60 pixels. The corner radius
        // is scaled the same way.
        const QSize sizePx = (size() * dpr).toSize();
        // An item without a size has nothing to render yet; the size change that follows queues
        // the next load.
        if (sizePx.isEmpty()) {
            setStatus(Loading);
            return;
        }
        // A URL that is not a local file gives a null image and so ends in Error, like an
        // unreadable file.
        m_image = m_source.isLocalFile() ? roundedCoverImage(m_source.toLocalFile(), sizePx, m_cornerRadius * dpr) : QImage();
        setStatus(m_image.isNull() ? Error : Ready);
    }
    m_newImage = true;
    update();
}

QSGNode *RoundedImage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Returning null leaves the item without a node, so the old one has to be deleted here.
    if (m_image.isNull()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node then frees its texture when it is replaced or when the node itself is
        // destroyed.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture, so one is uploaded even if the image has not changed since
        // the last upload.
        m_newImage = true;
    }
    if (m_newImage) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_newImage = false;
    }
    // Set on each pass, in logical units, while the texture itself is in device pixels.
    node->setRect(boundingRect());
    return node;
}

} // namespace orvanta::app
