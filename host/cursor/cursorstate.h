// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

namespace orvanta::host {

/// The pointer as the GUI thread saw it, handed to the recorder's threads with each frame.
struct CursorState {
    QPointF local;          ///< pointer in window points, top-left origin (current window position)
    QSizeF window;          ///< window size in points
    Qt::CursorShape shape = Qt::ArrowCursor;
    QImage bitmap;          ///< shape == Qt::BitmapCursor: the cursor's own image
    QPointF bitmapHotSpot;  ///< its hot spot in points
    qint64 bitmapKey = 0;   ///< identity of the bitmap, for the cache

    /// The edges count as inside: a pointer on the right or bottom edge is drawn, clipped.
    bool insideWindow() const
    {
        return window.width() > 0 && local.x() >= 0 && local.y() >= 0 && local.x() <= window.width()
            && local.y() <= window.height();
    }
    friend bool operator==(const CursorState &a, const CursorState &b)
    {
        return a.local == b.local && a.window == b.window && a.shape == b.shape && a.bitmapKey == b.bitmapKey;
    }
};

} // namespace orvanta::host
