// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/webcampreviewitem.h"

#include "webcam/cameracapture.h"

#include <QQuickWindow>

#include <algorithm>
#include <QSGImageNode>
#include <QSGRectangleNode>

namespace orvanta::host {

WebcamPreviewItem::WebcamPreviewItem(std::shared_ptr<CameraCapture> capture, QQuickItem *parent)
    : QQuickItem(parent)
    , m_capture(std::move(capture))
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setOpacity(0);
    connect(m_capture.get(), &CameraCapture::frameArrived, this, &WebcamPreviewItem::onFrame);
    start();
}

WebcamPreviewItem::~WebcamPreviewItem()
{
    m_capture->release(this);
}

void WebcamPreviewItem::start(std::function<void()> onReady)
{
    m_onReady = std::move(onReady);
    m_framesSeen = 0;
    m_started = true;
    m_capture->want(this);
}

void WebcamPreviewItem::stop()
{
    // The callback stays until the next start replaces it, as the count does.
    m_started = false;
    setReady(false);
    m_capture->release(this);
}

void WebcamPreviewItem::onFrame(const QImage &frame)
{
    if (!m_started)
        return;
    m_frame = frame;
    m_newFrame = true;
    update();
    if (++m_framesSeen < kFramesBeforeReady || m_ready)
        return;
    setReady(true);
    if (auto callback = std::exchange(m_onReady, {}))
        callback();
}

void WebcamPreviewItem::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    setOpacity(ready ? 1.0 : 0.0);
    Q_EMIT readyChanged();
}

QSGNode *WebcamPreviewItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_frame.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_newFrame = true;
    }
    if (m_newFrame) {
        node->setTexture(window()->createTextureFromImage(m_frame));
        m_newFrame = false;
    }
    // Cover the box: crop the frame's excess around its centre.
    const QSizeF box = size();
    const QSizeF frame = m_frame.size();
    const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    node->setSourceRect(QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown));
    node->setRect(QRectF(QPointF(0, 0), box));
    return node;
}

} // namespace orvanta::host
