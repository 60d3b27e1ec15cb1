// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace orvanta::host {

/// A cursor as drawn: premultiplied image, its size in points and hot spot in points from
/// its top-left corner.
struct CursorImage {
    QImage image;
    QSizeF pointSize;
    QPointF hotSpot;
};

/// The desktop's cursor theme (name and size of the session, read once on the GUI thread).
struct CursorTheme {
    QString name;    ///< empty: the library's default lookup
    int size = 24;   ///< nominal size in device pixels

    /// Theme and size of the running X session, else XCURSOR_THEME / XCURSOR_SIZE, else defaults.
    static CursorTheme fromSession();
};

/// The theme's image for a standard shape at theme.size device pixels, shown at
/// devicePixelRatio; none when the theme has no such cursor. Thread-safe (no display use).
std::optional<CursorImage> loadThemeCursor(Qt::CursorShape shape, const CursorTheme &theme, qreal devicePixelRatio);

/// A plain arrow drawn here, for desktops without a cursor theme.
CursorImage builtInArrow();

} // namespace orvanta::host
