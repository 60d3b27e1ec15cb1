// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/webcampreviewitem.h"

#include "webcam/cameracapture.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <QSGImageNode>
#include <QSGRectangleNode>

namespace orvanta::host {

// Turns frames from a shared capture into a textured scene graph node. onFrame keeps the latest
// frame, sets m_newFrame and calls update(), which leads Qt to call updatePaintNode; that builds a
// texture when the flag is set or, in round mode, when the pixel size has changed. Opacity follows
// m_ready, which onFrame raises once enough frames are counted and stop lowers. The view passes
// itself to want in start and to release in stop and on destruction.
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
    // onFrame returns early while ready is set, so lowering it here lets the next start count its
    // way to ready again.
    setReady(false);
    m_capture->release(this);
}

void WebcamPreviewItem::onFrame(const QImage &frame)
{
    // The connection lasts as long as the view, so frames that another view still wants can arrive
    // here after stop.
    if (!m_started)
        return;
    m_frame = frame;
    m_newFrame = true;
    update();
    // Counts 1 and 2 return here and 3 goes on; later frames are still counted but return because
    // m_ready is set.
    if (++m_framesSeen < kFramesBeforeReady || m_ready)
        return;
    setReady(true);
    // The member is emptied before the call, so the callback runs once and may itself call start
    // with a new one.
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
    // The two shapes need different textures, so the stored frame must be uploaded again even if
    // no new one arrives.
    m_newFrame = true;
    update();
    Q_EMIT roundChanged();
}

namespace {

// The part of a frame that covers box: its excess cropped around the centre.
QRectF coverSource(QSizeF box, QSizeF frame)
{
    // The larger ratio fills both sides. A 1280x720 frame in a 200x200 box gives max(0.156,
    // 0.278), so 720x720 of the frame is shown, starting at x = 280, y = 0.
    const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
}

} // namespace

QImage circleMask(QSize px)
{
    QImage mask(px, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(QPointF(), QSizeF(px)));
    return mask;
}

QImage roundPicture(const QImage &frame, QSize px, const QImage &mask)
{
    QImage picture(px, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(), QSizeF(px)), frame, coverSource(QSizeF(px), QSizeF(frame.size())));
    // DestinationIn keeps the picture's colours and multiplies its alpha by the mask's. The mask
    // is drawn unscaled, so it must be px in size.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return picture;
}

QSGNode *WebcamPreviewItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // This check also keeps zero sizes out of the divisions in coverSource.
    if (m_frame.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node deletes its old texture when setTexture replaces it, so uploading per frame
        // does not pile textures up.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture, so one must be made even when the frame was drawn before.
        m_newFrame = true;
    }
    const QSizeF box = size();
    const QRectF source = coverSource(box, QSizeF(m_frame.size()));
    if (m_round) {
        // Scaled and cut round here, at the size shown: a few hundred pixels a side.
        const QSize px = (box * window()->effectiveDevicePixelRatio()).toSize();
        // The round picture is made at the shown size, so a resize rebuilds it; the plain branch
        // only needs a new source rectangle.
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
        node->setSourceRect(source);
    }
    node->setRect(QRectF(QPointF(0, 0), box));
    return node;
}

} // namespace orvanta::host
