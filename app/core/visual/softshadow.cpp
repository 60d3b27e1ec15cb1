// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/visual/softshadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanta::app {

namespace {

// One running-sum box blur of radius r along rows (step 1) or columns (step = stride).
void boxBlur(uchar *data, int count, int lines, qsizetype step, qsizetype lineStep, int r, std::vector<int> &line)
{
    // A radius of 0 leaves the pixels as they are.
    if (r <= 0)
        return;
    const int window = 2 * r + 1;
    line.resize(std::size_t(count));
    for (int l = 0; l < lines; ++l) {
        uchar *p = data + l * lineStep;
        // The row or column is copied first because the results overwrite the pixels that later
        // sums still need.
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = p[i * step];
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < count) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < count; ++i) {
            p[i * step] = uchar(sum / window);
            const int out = i - r;
            const int in = i + r + 1;
            sum -= out >= 0 ? line[std::size_t(out)] : 0;
            sum += in < count ? line[std::size_t(in)] : 0;
        }
    }
}

} // namespace

QImage softShadowImage(QSize shapePx, qreal cornerRadiusPx, int blurPx, const QColor &color)
{
    blurPx = std::max(0, blurPx);
    // A width or height of 0 or less gives a null image, which updatePaintNode() checks for.
    if (shapePx.isEmpty())
        return {};
    QImage alpha(shapePx + QSize(2 * blurPx, 2 * blurPx), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // blur reads the bytes.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The corner radius is held to half the shorter side: a 100 × 20 shape with radius 30 gets
        // 10.
        const qreal radius = std::min(cornerRadiusPx, std::min(shapePx.width(), shapePx.height()) / 2.0);
        painter.drawRoundedRect(QRectF(QPointF(blurPx, blurPx), QSizeF(shapePx)), radius, radius);
    }
    // Three passes of radius r reach 3r: the blur stays inside the image.
    const int r = blurPx / 3;
    // With blurPx 8, r is 2 and three passes reach 6 pixels. Below 3, r is 0 and the shape stays
    // sharp, but the margin is still added.
    std::vector<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha.bits(), alpha.width(), alpha.height(), 1, alpha.bytesPerLine(), r, line);
        // The column pass swaps the counts and the steps. It steps by bytesPerLine() and not by
        // the width, since rows may be padded.
        boxBlur(alpha.bits(), alpha.height(), alpha.width(), alpha.bytesPerLine(), 1, r, line);
    }
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color.rgba();
    for (int y = 0; y < out.height(); ++y) {
        const uchar *a = alpha.constScanLine(y);
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Coverage scales the colour's own alpha: 128 with alpha 64 gives 8192 / 255 = 32.
            const int k = a[x] * qAlpha(base) / 255;
            o[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), k));
        }
    }
    return out;
}

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void SoftShadow::restyle()
{
    m_dirty = true;
    update();
    Q_EMIT lookChanged();
}

void SoftShadow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    restyle();
}

void SoftShadow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    restyle();
}

void SoftShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    restyle();
}

// An offset only moves the finished image, so this asks for a repaint without marking the image
// dirty.
void SoftShadow::setHorizontalOffset(qreal offset)
{
    if (qFuzzyCompare(m_offset.x(), offset))
        return;
    m_offset.setX(offset);
    update();
    Q_EMIT lookChanged();
}

void SoftShadow::setVerticalOffset(qreal offset)
{
    if (qFuzzyCompare(m_offset.y(), offset))
        return;
    m_offset.setY(offset);
    update();
    Q_EMIT lookChanged();
}

void SoftShadow::setSpread(qreal spread)
{
    if (qFuzzyCompare(m_spread, spread))
        return;
    m_spread = spread;
    restyle();
}

void SoftShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the image, as only the size enters into it.
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

void SoftShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The image is made in device pixels, so a new pixel ratio needs a new one.
    if (change == ItemDevicePixelRatioHasChanged) {
        m_dirty = true;
        update();
    }
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const qreal grow = m_spread + m_blurRadius;
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        // Returning null takes the shadow out of the scene, and the old node must be deleted here.
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node owns its texture, so setTexture() below also frees the one it replaces.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, so the image is made even when the look is unchanged.
        m_dirty = true;
    }
    if (m_dirty) {
        const qreal dpr = window()->effectiveDevicePixelRatio();
        // A 100 × 40 item with spread 2 at ratio 2 gives a 208 × 88 shape. Blur 8 adds 16 pixels
        // per side, so the image is 240 × 120.
        const QSize shape = (QSizeF(width() + 2 * m_spread, height() + 2 * m_spread) * dpr).toSize();
        m_image = softShadowImage(shape, (m_cornerRadius + m_spread) * dpr, int(std::lround(m_blurRadius * dpr)), m_color);
        // A negative spread can shrink the shape to nothing. m_dirty stays true, so the next
        // update tries again.
        if (m_image.isNull()) {
            delete node;
            return nullptr;
        }
        node->setTexture(window()->createTextureFromImage(m_image));
        m_dirty = false;
    }
    // Set on every call, because the offset setters rely on it. The rectangle is in item units: in
    // the example above grow is 10, and 120 × 60 at ratio 2 matches the image's pixels.
    node->setRect(QRectF(m_offset - QPointF(grow, grow), QSizeF(width() + 2 * grow, height() + 2 * grow)));
    return node;
}

} // namespace orvanta::app
