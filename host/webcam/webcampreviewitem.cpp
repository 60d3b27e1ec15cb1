// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/webcampreviewitem.h"

#include "webcam/cameracapture.h"
#include "webcam/camerapicture.h"

#include <QQuickWindow>

#include <algorithm>
#include <QSGImageNode>
#include <QSGRectangleNode>

namespace orvanta::host {

// Draws camera frames into a Qt Quick scene. onFrame keeps the newest frame and asks for an
// update; updatePaintNode later turns it into a texture, with m_newFrame telling it that the
// texture is out of date. start and stop pair want and release on the capture and keep the
// process-wide count. The view is started as it is created, and opacity hides it until setReady
// shows it.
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

int WebcamPreviewItem::s_started = 0;

WebcamPreviewItem::~WebcamPreviewItem()
{
    if (m_started)
        --s_started;
    m_capture->release(this);
}

void WebcamPreviewItem::start(std::function<void()> onReady)
{
    m_onReady = std::move(onReady);
    m_framesSeen = 0;
    // Only a change from stopped to started counts, so a repeated start does not count the view
    // twice.
    if (!m_started)
        ++s_started;
    m_started = true;
    m_capture->want(this);
}

void WebcamPreviewItem::stop()
{
    // The callback stays until the next start replaces it, as the count does.
    if (m_started)
        --s_started;
    m_started = false;
    setReady(false);
    m_capture->release(this);
}

void WebcamPreviewItem::onFrame(const QImage &frame)
{
    // The connection outlives stop, so a late frame can still come in; it must not be counted or
    // kept.
    if (!m_started)
        return;
    m_frame = frame;
    m_newFrame = true;
    update();
    if (++m_framesSeen < kFramesBeforeReady || m_ready)
        return;
    setReady(true);
    // Emptied before the call, so the callback runs once and may itself call start with a new one.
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

void WebcamPreviewItem::setRound(bool round)
{
    if (m_round == round)
        return;
    m_round = round;
    // The square texture holds the whole frame and the round one a cut picture, so a change of
    // shape needs a new texture.
    m_newFrame = true;
    update();
    Q_EMIT roundChanged();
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
        // The node then deletes its old texture when it is given a new one.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, even if the current frame was already uploaded for an earlier
        // node.
        m_newFrame = true;
    }
    const QSizeF box = size();
    const QRectF source = coverSource(box, QSizeF(m_frame.size()));
    if (m_round) {
        // Scaled and cut round here, at the size shown: a few hundred pixels a side.
        const QSize px = (box * window()->effectiveDevicePixelRatio()).toSize();
        // A resize cuts the last frame again: a 100x100 box at pixel ratio 2 needs a 200x200
        // picture.
        if (m_newFrame || m_roundMask.size() != px) {
            if (m_roundMask.size() != px)
                m_roundMask = circleMask(px);
            const QImage picture = roundPicture(m_frame, px, m_roundMask);
            node->setTexture(window()->createTextureFromImage(picture));
            m_newFrame = false;
        }
        node->setSourceRect(QRectF(QPointF(), QSizeF(px)));
    } else {
        if (m_newFrame) {
            node->setTexture(window()->createTextureFromImage(m_frame));
            m_newFrame = false;
        }
        // The crop is made by the source rectangle, so a resize needs no new texture: a 320x240
        // frame in a square box shows the 240x240 part from x = 40.
        node->setSourceRect(source);
    }
    node->setRect(QRectF(QPointF(0, 0), box));
    return node;
}

} // namespace orvanta::host
