// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cursor/cursorimage.h"
#include "cursor/cursorstate.h"

#include <QImage>
#include <QRect>

#include <map>
#include <mutex>

namespace orvanta::host {

/// Draws the application's cursor, enlarged, into recorded frames in place. Used from the
/// recorder's conversion thread; the cache is cleared from the GUI thread at start and stop.
class CursorCompositor {
public:
    /// Enlargement relative to the cursor's size in points.
    static constexpr double kCursorScale = 1.75;

    /// What draw() painted over, so a kept frame can be given back unchanged.
    struct SavedArea {
        QRect rect;   ///< in the frame's stored rows
        QImage pixels;
        void restore(QImage &frame) const;
    };

    /// theme: the session's cursor theme, read on the GUI thread.
    explicit CursorCompositor(CursorTheme theme = {});

    /// Draws the cursor of state into frame (stored last row first when bottomUp). frame
    /// covers the whole window, so its pixels per point follow from state.window. Returns
    /// the area it painted over (empty rect when it drew nothing).
    SavedArea draw(QImage &frame, bool bottomUp, const CursorState &state);

    /// Where the cursor lands in a top-down frame of frameSize pixels; empty when not drawn.
    QRectF targetRect(QSize frameSize, const CursorState &state);

    void clearCache();
    void setTheme(CursorTheme theme);

private:
    std::optional<CursorImage> snapshot(const CursorState &state, qreal devicePixelRatio);

    std::mutex m_mutex;
    CursorTheme m_theme;
    std::map<std::pair<int, qint64>, std::optional<CursorImage>> m_cache;
};

} // namespace orvanta::host
