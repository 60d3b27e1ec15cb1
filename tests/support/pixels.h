// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDebug>
#include <QImage>
#include <QQuickItem>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace orvanta::test {

/// The largest channel difference of two colours.
inline int distance(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

/// Whether the text drawn in the region on this background is in this colour: the pixel
/// that departs most from the background (the text's full-coverage ink) lies within a
/// quarter of the background-to-ink distance of the expected colour, and at least `floor`.
/// Anti-aliasing blends ink into background, so only the inkiest pixel tells the ink.
inline bool inkIs(const QImage &img, const QRect &region, const QColor &background, const QColor &ink, int floor = 6)
{
    const QRect r = region.intersected(img.rect());
    QRgb inkiest = background.rgb();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(img.pixel(x, y), background.rgb()) > distance(inkiest, background.rgb()))
                inkiest = img.pixel(x, y);
    const bool ok = distance(inkiest, ink.rgb()) <= std::max(floor, distance(background.rgb(), ink.rgb()) / 4);
    if (!ok)
        qWarning() << "inkiest" << QColor(inkiest) << "expected" << ink << "in" << r;
    return ok;
}

/// The item's rectangle in scene pixels.
inline QRect sceneRect(const QQuickItem *i)
{
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())).toAlignedRect();
}

} // namespace orvanta::test
