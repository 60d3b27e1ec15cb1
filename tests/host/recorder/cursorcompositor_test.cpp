// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor/cursorcompositor.h"

#include <gtest/gtest.h>

using orvanta::host::CursorCompositor;
using orvanta::host::CursorState;

namespace {

// Opaque colours far apart, so a pixel check tells cursor from background by exact equality, with
// no tolerance.
const QColor kMagenta(255, 0, 255);
const QColor kGrey(40, 40, 40);

// A 16 x 24 point cursor with its hot spot at (4, 4), the pointer at local inside a
// window of 1440 x 900 points.
CursorState cursorAt(QPointF local, qint64 key = 1, QColor colour = kMagenta)
{
    // One image pixel stands for one point, since the image keeps its default device pixel ratio
    // of 1.
    QImage bitmap(16, 24, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(colour);
    CursorState state;
    state.local = local;
    state.window = QSizeF(1440, 900);
    state.shape = Qt::BitmapCursor;
    state.bitmap = bitmap;
    state.bitmapHotSpot = QPointF(4, 4);
    // A test that changes the bitmap passes a new key with it, as the cyan cursor does with key 2.
    state.bitmapKey = key;
    return state;
}

QImage frame(QSize size)
{
    // A new QImage holds uninitialised pixels, so the fill is needed before any comparison.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGrey);
    return image;
}

} // namespace

TEST(CursorCompositor, EnlargedCursorPutsItsHotSpotOnThePointer)
{
    // 2880 x 1800 pixels for 1440 x 900 points: 16 x 24 points become 56 x 84 pixels and
    // the hot spot sits 14 pixels right of and below the cursor's corner.
    CursorCompositor compositor;
    QImage image = frame({2880, 1800});
    const CursorState state = cursorAt({100, 50});
    // The enlargement is 1.75 and the frame has 2 pixels a point: 16 x 2 x 1.75 = 56 wide, 24 x 2
    // x 1.75 = 84 high. The pointer lands on pixel (200, 100), and taking off the 14 pixel hot
    // spot gives (186, 86).
    EXPECT_EQ(compositor.targetRect(image.size(), state), QRectF(186, 86, 56, 84));
    compositor.draw(image, false, state);
    EXPECT_EQ(image.pixelColor(187, 87), kMagenta);
    EXPECT_EQ(image.pixelColor(240, 168), kMagenta);
    EXPECT_EQ(image.pixelColor(200, 100), kMagenta); // the pointer itself
    EXPECT_EQ(image.pixelColor(184, 84), kGrey);
    // The cursor ends before x = 242 and y = 170, so this pixel lies just past its bottom right
    // corner.
    EXPECT_EQ(image.pixelColor(243, 171), kGrey);
}

TEST(CursorCompositor, ScalesWithTheFrameAndSkipsPointersOutside)
{
    // In the first case a point is 1920 / 1440 = 4/3 pixels: the pointer goes to 400, the hot spot
    // offset of 7 becomes 28/3 and the width of 28 becomes 112/3. The window's edges count as
    // inside, and a pointer beyond them must give a rectangle of zeros.
    const struct {
        const char *name;
        QSize frame;
        QPointF local;
        QRectF expected;
    } cases[] = {
        {"scaled down by the long-edge limit", {1920, 1200}, {300, 300}, {400 - 28.0 / 3, 400 - 28.0 / 3, 112.0 / 3, 56}},
        {"on the right and bottom edge: drawn", {1440, 900}, {1440, 900}, {1433, 893, 28, 42}},
        {"on the top-left corner: drawn", {1440, 900}, {0, 0}, {-7, -7, 28, 42}},
        {"left of the window", {1440, 900}, {-0.5, 10}, {}},
        {"above the window", {1440, 900}, {10, -1}, {}},
        {"right of the window", {1440, 900}, {1440.5, 10}, {}},
        {"below the window", {1440, 900}, {10, 901}, {}},
    };
    CursorCompositor compositor;
    for (const auto &c : cases) {
        const QRectF rect = compositor.targetRect(c.frame, cursorAt(c.local));
        // Thirds have no exact binary value, hence the tolerance.
        EXPECT_NEAR(rect.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(rect.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9) << c.name;
    }
}

TEST(CursorCompositor, OutsideLeavesTheFrameUnchangedAndEdgesAreClipped)
{
    CursorCompositor compositor;
    QImage image = frame({1440, 900});
    const QImage before = image.copy();
    const auto saved = compositor.draw(image, false, cursorAt({-3, 100}));
    EXPECT_TRUE(saved.rect.isEmpty());
    EXPECT_EQ(image, before);

    compositor.draw(image, false, cursorAt({1440, 900}));
    // The cursor's corner is at (1433, 893), so 7 x 7 of its pixels fall inside the frame, up to
    // this last one.
    EXPECT_EQ(image.pixelColor(1439, 899), kMagenta);
    EXPECT_EQ(image.pixelColor(1434, 894), kMagenta);
    EXPECT_EQ(image.pixelColor(1431, 891), kGrey);
}

TEST(CursorCompositor, BottomUpFramesGetTheSamePictureAndAreRestored)
{
    CursorCompositor compositor;
    QImage topDown = frame({1440, 900});
    QImage bottomUp = frame({1440, 900});
    const QImage clean = bottomUp.copy();
    compositor.draw(topDown, false, cursorAt({700, 200}));
    const auto saved = compositor.draw(bottomUp, true, cursorAt({700, 200}));
    // Flipping the bottom-up frame vertically must give the top-down picture, so both the cursor's
    // place and its own rows are checked.
    EXPECT_EQ(bottomUp.mirrored(false, true), topDown);
    saved.restore(bottomUp);
    EXPECT_EQ(bottomUp, clean);
}

TEST(CursorCompositor, ANewCursorShowsAtTheNextFrameAndThemeCursorsLoad)
{
    CursorCompositor compositor;
    QImage image = frame({1440, 900});
    compositor.draw(image, false, cursorAt({700, 200}, 1, kMagenta));
    EXPECT_EQ(image.pixelColor(700, 200), kMagenta);
    // Same place and size as the magenta cursor, so a bitmap kept from the previous draw would
    // show here.
    compositor.draw(image, false, cursorAt({700, 200}, 2, Qt::cyan));
    EXPECT_EQ(image.pixelColor(700, 200), QColor(Qt::cyan));

    // A standard shape comes from the theme (or the built-in arrow) and is drawn.
    CursorState arrow = cursorAt({700, 400});
    arrow.shape = Qt::ArrowCursor;
    // With no bitmap left, whatever is drawn must come from the shape.
    arrow.bitmap = {};
    // Taken with the cyan cursor still in the picture; that one ends at y = 235, well above the
    // arrow at 400.
    const QImage clean = image.copy();
    compositor.draw(image, false, arrow);
    EXPECT_NE(image, clean);
    arrow.shape = Qt::BlankCursor;
    QImage blank = clean.copy();
    compositor.draw(blank, false, arrow);
    EXPECT_EQ(blank, clean);
}

TEST(CursorCompositor, ThemeAndBuiltInCursorsHaveSizeAndHotSpot)
{
    const auto arrow = orvanta::host::builtInArrow();
    EXPECT_EQ(arrow.pointSize, QSizeF(13, 21));
    EXPECT_EQ(arrow.hotSpot, QPointF(1, 1));
    EXPECT_FALSE(arrow.image.isNull());
    // Debian's Adwaita theme (a test dependency) has the text beam.
    const auto beam = orvanta::host::loadThemeCursor(Qt::IBeamCursor, {QStringLiteral("Adwaita"), 24}, 1.0);
    // An assertion that stops the test, because the lines below dereference the result.
    ASSERT_TRUE(beam.has_value());
    EXPECT_GT(beam->pointSize.width(), 0);
    EXPECT_TRUE(QRectF(QPointF(0, 0), beam->pointSize).contains(beam->hotSpot));
}
