// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor/cursorimage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <X11/Xcursor/Xcursor.h>
// Xlib macros that collide with Qt names.
#undef CursorShape
#undef None
#undef Bool
#undef Status
#undef Unsorted

#include <cstring>
#include <vector>

namespace orvanta::host {

namespace {

// Names of each shape in freedesktop and legacy X cursor themes, most common first.
std::vector<const char *> namesFor(Qt::CursorShape shape)
{
    // loadThemeCursor tries the names from left to right and takes the first that loads. Shapes
    // not listed give an empty list, hence no theme cursor, and the compositor then falls back to
    // the arrow.
    switch (shape) {
    case Qt::ArrowCursor: return {"left_ptr", "default", "arrow"};
    case Qt::UpArrowCursor: return {"up_arrow", "center_ptr"};
    case Qt::CrossCursor: return {"cross", "crosshair"};
    case Qt::WaitCursor: return {"watch", "wait"};
    case Qt::IBeamCursor: return {"xterm", "text", "ibeam"};
    case Qt::SizeVerCursor: return {"sb_v_double_arrow", "ns-resize", "size_ver"};
    case Qt::SizeHorCursor: return {"sb_h_double_arrow", "ew-resize", "size_hor"};
    case Qt::SizeBDiagCursor: return {"fd_double_arrow", "nesw-resize", "size_bdiag"};
    case Qt::SizeFDiagCursor: return {"bd_double_arrow", "nwse-resize", "size_fdiag"};
    case Qt::SizeAllCursor: return {"fleur", "move", "size_all"};
    case Qt::SplitVCursor: return {"row-resize", "sb_v_double_arrow", "split_v"};
    case Qt::SplitHCursor: return {"col-resize", "sb_h_double_arrow", "split_h"};
    case Qt::PointingHandCursor: return {"hand2", "pointer", "pointing_hand"};
    case Qt::ForbiddenCursor: return {"not-allowed", "crossed_circle", "forbidden"};
    case Qt::WhatsThisCursor: return {"help", "question_arrow", "whats_this"};
    case Qt::BusyCursor: return {"left_ptr_watch", "progress"};
    case Qt::OpenHandCursor: return {"openhand", "grab"};
    case Qt::ClosedHandCursor: return {"closedhand", "grabbing"};
    case Qt::DragCopyCursor: return {"dnd-copy", "copy"};
    case Qt::DragMoveCursor: return {"dnd-move", "move"};
    case Qt::DragLinkCursor: return {"dnd-link", "alias"};
    default: return {};
    }
}

} // namespace

// Asks Xcursor when the application runs on X11 and reads the environment otherwise. A value that
// cannot be found leaves the size at its default.
CursorTheme CursorTheme::fromSession()
{
    CursorTheme theme;
    Display *display = nullptr;
    // qGuiApp is null before the application object exists, and the interface is null on other
    // platforms such as Wayland.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        display = x11->display();
    if (display) {
        // The string belongs to the library; fromUtf8 makes our own copy.
        if (const char *name = XcursorGetTheme(display))
            theme.name = QString::fromUtf8(name);
        if (const int size = XcursorGetDefaultSize(display); size > 0)
            theme.size = size;
        return theme;
    }
    theme.name = qEnvironmentVariable("XCURSOR_THEME");
    // An unset or non-numeric variable reads as 0 and is ignored like a negative one.
    if (const int size = qEnvironmentVariableIntValue("XCURSOR_SIZE"); size > 0)
        theme.size = size;
    return theme;
}

std::optional<CursorImage> loadThemeCursor(Qt::CursorShape shape, const CursorTheme &theme, qreal devicePixelRatio)
{
    const QByteArray themeName = theme.name.toUtf8();
    for (const char *name : namesFor(shape)) {
        // The library picks the image closest to the wanted size, so the real width and height are
        // taken from the result. A null theme name means the library's default theme.
        XcursorImage *x = XcursorLibraryLoadImage(name, themeName.isEmpty() ? nullptr : themeName.constData(), theme.size);
        if (!x)
            continue;
        QImage image(int(x->width), int(x->height), QImage::Format_ARGB32_Premultiplied);
        // Xcursor pixels are premultiplied 32-bit ARGB, the same as the image format, and its rows
        // follow each other without padding, so each row can be copied whole.
        for (int row = 0; row < image.height(); ++row)
            std::memcpy(image.scanLine(row), x->pixels + std::size_t(row) * x->width, std::size_t(x->width) * 4);
        const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
        // The picture is in pixels while size and hot spot are in points: 48 pixels at ratio 2
        // make 24 points. These values must be read before the Xcursor image is destroyed.
        CursorImage cursor{image, QSizeF(x->width / dpr, x->height / dpr), QPointF(x->xhot / dpr, x->yhot / dpr)};
        XcursorImageDestroy(x);
        return cursor;
    }
    return std::nullopt;
}

// The last resort when no theme cursor loads; it needs no files, so it always yields a picture.
CursorImage builtInArrow()
{
    // Drawn at 4x so that the enlarged cursor stays sharp.
    constexpr int kScale = 4;
    // 13 by 21 points become 52 by 84 pixels. A frame with 2 pixels per point and the 1.75
    // enlargement needs 3.5 pixels per point, still below the 4 drawn here.
    const QSize points(13, 21);
    QImage image(points * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, which would show around the arrow.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the path and the pen width are given in points.
    painter.scale(kScale, kScale);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 19.5);
    arrow.lineTo(10.5, 18.5);
    arrow.lineTo(7.5, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    // The white outline keeps the black arrow visible on dark content. It reaches 0.6 points
    // beyond the path, which the margin around the points leaves room for.
    painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    // The painter must let go of the image before it is returned.
    painter.end();
    // The hot spot is the arrow's tip, the first point of the path.
    return {image, QSizeF(points), QPointF(1, 1)};
}

} // namespace orvanta::host
