// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// A rounded shape of colour blurred by blurPx on every side: an image of shape + 2 × blurPx.
/// Three box blurs, close to a Gaussian of about blurPx / 3.
QImage softShadowImage(QSize shapePx, qreal cornerRadiusPx, int blurPx, const QColor &color);

/// The blurred shadow (or glow) of a rounded rectangle the size of this item, drawn around
/// it from one image made when the size or look changes. Shader effects draw nothing on the
/// software scene graph; this draws on every one, and a camera frame does not redraw it.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY lookChanged)
    /// Grows the shape on every side before the blur (a glow).
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY lookChanged)
public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal horizontalOffset() const { return m_offset.x(); }
    void setHorizontalOffset(qreal offset);
    qreal verticalOffset() const { return m_offset.y(); }
    void setVerticalOffset(qreal offset);
    qreal spread() const { return m_spread; }
    void setSpread(qreal spread);

Q_SIGNALS:
    void lookChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void restyle();

    qreal m_cornerRadius = 0;
    qreal m_blurRadius = 8;
    QColor m_color = QColor(0, 0, 0, 64);
    QPointF m_offset;
    qreal m_spread = 0;
    bool m_dirty = true;
    QImage m_image;
};

} // namespace orvanta::app
