// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>

namespace orvanta::host {

/// The part of a frame that covers box: its excess cropped around the centre.
QRectF coverSource(QSizeF box, QSizeF frame);
/// Opaque white inside the circle inscribed in px (antialiased), transparent outside.
QImage circleMask(QSize px);
/// frame scaled to cover px (its excess cropped around the centre), kept only where mask is.
QImage roundPicture(const QImage &frame, QSize px, const QImage &mask);
/// frame scaled to cover px, its excess cropped around the centre.
QImage coverPicture(const QImage &frame, QSize px);

} // namespace orvanta::host
