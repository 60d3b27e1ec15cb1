// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor/cursorcompositor.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace orvanta::host {

// Paints an enlarged cursor into a frame and keeps the pixels beneath it so that they can be put
// back. draw asks targetRect for the position and snapshot for the picture, which is loaded once
// per shape or bitmap and then cached. The mutex guards the theme and the cache, the state shared
// between threads.
CursorCompositor::CursorCompositor(CursorTheme theme) : m_theme(std::move(theme)) {}

void CursorCompositor::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_cache.clear();
}

void CursorCompositor::setTheme(CursorTheme theme)
{
    std::lock_guard lock(m_mutex);
    m_theme = std::move(theme);
    // Cached pictures came from the old theme and would otherwise still be drawn.
    m_cache.clear();
}

std::optional<CursorImage> CursorCompositor::snapshot(const CursorState &state, qreal devicePixelRatio)
{
    if (state.shape == Qt::BlankCursor)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // Bitmap cursors share one shape value, so their bitmapKey tells them apart; for other shapes
    // it is set to 0 to keep one entry each.
    const auto key = std::make_pair(int(state.shape), state.shape == Qt::BitmapCursor ? state.bitmapKey : qint64(0));
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    std::optional<CursorImage> image;
    if (state.shape == Qt::BitmapCursor) {
        if (!state.bitmap.isNull() && state.bitmap.width() > 0 && state.bitmap.height() > 0) {
            const qreal dpr = state.bitmap.devicePixelRatio();
            // Sizes are kept in points: a bitmap 64 pixels wide with ratio 2 counts as 32.
            image = CursorImage{state.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                QSizeF(state.bitmap.size()) / dpr, state.bitmapHotSpot};
        }
    } else {
        image = loadThemeCursor(state.shape, m_theme, devicePixelRatio);
        // A shape the theme lacks becomes its arrow, and then the drawn arrow, so a themed shape
        // never ends up without a picture.
        if (!image)
            image = loadThemeCursor(Qt::ArrowCursor, m_theme, devicePixelRatio);
        if (!image)
            image = builtInArrow();
    }
    // An unusable bitmap is cached as none too, which spares the next frame the same work.
    m_cache[key] = image;
    return image;
}

QRectF CursorCompositor::targetRect(QSize frameSize, const CursorState &state)
{
    if (!state.insideWindow() || frameSize.isEmpty())
        return {};
    const double sx = frameSize.width() / state.window.width();
    const double sy = frameSize.height() / state.window.height();
    const auto cursor = snapshot(state, std::max(sx, sy));
    if (!cursor || cursor->pointSize.isEmpty())
        return {};
    const double w = cursor->pointSize.width() * kCursorScale * sx;
    const double h = cursor->pointSize.height() * kCursorScale * sy;
    // The hot spot is scaled like the picture, so the enlarged cursor still points at the same
    // place. At 2 pixels per point, local x 100 and hot spot 4 give 200 - 4 * 1.75 * 2 = 186.
    const double x = state.local.x() * sx - cursor->hotSpot.x() * kCursorScale * sx;
    const double y = state.local.y() * sy - cursor->hotSpot.y() * kCursorScale * sy;
    return QRectF(x, y, w, h);
}

CursorCompositor::SavedArea CursorCompositor::draw(QImage &frame, bool bottomUp, const CursorState &state)
{
    const QRectF target = targetRect(frame.size(), state);
    if (target.isEmpty())
        return {};
    const double sx = frame.width() / state.window.width();
    const double sy = frame.height() / state.window.height();
    // targetRect has released the lock by now, so the picture is fetched again and tested again.
    const auto cursor = snapshot(state, std::max(sx, sy));
    if (!cursor)
        return {};

    // The extra pixel on each side takes in edges that smooth scaling may touch; clipping keeps
    // the copy inside the frame.
    QRect touched = target.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(frame.rect());
    if (touched.isEmpty())
        return {};
    // Mirrors the area into stored rows: in a frame 100 rows high, rows 10 to 19 become 80 to 89.
    if (bottomUp)
        touched.moveTop(frame.height() - touched.bottom() - 1);
    // Must be copied before the painter changes the frame.
    SavedArea saved{touched, frame.copy(touched)};

    QPainter painter(&frame);
    // Flips the painter so that target can stay in top-down coordinates.
    if (bottomUp) {
        painter.translate(0, frame.height());
        painter.scale(1, -1);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, cursor->image);
    return saved;
}

void CursorCompositor::SavedArea::restore(QImage &frame) const
{
    if (rect.isEmpty())
        return;
    // Four bytes per pixel: the frame must have a 32-bit format and be the one, or the same size
    // as the one, the area was saved from.
    const int bytes = rect.width() * 4;
    for (int row = 0; row < rect.height(); ++row)
        std::memcpy(frame.scanLine(rect.top() + row) + rect.left() * 4, pixels.constScanLine(row), std::size_t(bytes));
}

} // namespace orvanta::host
