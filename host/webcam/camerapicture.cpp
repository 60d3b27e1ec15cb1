// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/camerapicture.h"

#include <QPainter>

#include <algorithm>

namespace orvanta::host {

// Fits camera frames into a target box without distortion by cropping whatever overhangs.
// coverSource works out the centred part of the frame to show, and both picture functions scale
// that part to the requested pixel size. roundPicture also cuts the result with a mask such as
// circleMask draws, which callers can make once per size and reuse.
QRectF coverSource(QSizeF box, QSizeF frame)
{
    // The larger ratio fills the box on both axes; the smaller would leave bars. For a 200x200 box
    // and a 640x480 frame the ratios are 0.3125 and about 0.417, so a 480x480 part is shown,
    // starting at x = 80, y = 0.
    const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
}

QImage circleMask(QSize px)
{
    QImage mask(px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the area outside the ellipse has to be cleared.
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
    // DestinationIn keeps the picture only as far as the mask is opaque, which gives soft edges.
    // The mask is drawn unscaled, so it must measure px.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return picture;
}

QImage coverPicture(const QImage &frame, QSize px)
{
    QImage picture(px, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // Source mode overwrites the undefined pixels of the new image instead of blending with them,
    // so no fill is needed.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(), QSizeF(px)), frame, coverSource(QSizeF(px), QSizeF(frame.size())));
    return picture;
}

} // namespace orvanta::host
