// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/cameracomposer.h"
#include "webcam/camerapicture.h"

#include <QPainter>

#include <gtest/gtest.h>

using orvanta::host::CameraComposer;
using orvanta::host::CameraPlacement;

namespace {

const QColor kWindow(128, 128, 128);
const QColor kCamera(220, 30, 30);

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

// A round view at (40, 30), 100 px, with a live dot drawn over its lower right part.
TEST(CameraComposer, DrawsTheFrameInTheViewsCircleButNotUnderWhatCoversItAndGivesTheImageBack)
{
    const CameraPlacement bubble { QRect(40, 30, 100, 100), true, { QRect(110, 100, 20, 20) }, {} };
    const QImage frame = filled(QSize(64, 48), kCamera);
    for (const bool bottomUp : { false, true }) {
        SCOPED_TRACE(bottomUp ? "stored bottom up" : "stored top down");
        QImage image = filled(QSize(200, 150), kWindow);
        // A mark that tells the rows apart, so a flip would show.
        image.setPixelColor(90, 31, Qt::blue);
        const QImage original = image;
        CameraComposer composer;
        const CameraComposer::Saved saved = composer.draw(image, bottomUp, frame, { bubble });
        const QImage seen = bottomUp ? image.mirrored(false, true) : image;
        const auto at = [&](int x, int y) { return seen.pixelColor(x, y); };
        EXPECT_EQ(at(90, 80), kCamera) << "the middle of the circle";
        EXPECT_EQ(at(90, 40), kCamera);
        EXPECT_EQ(at(42, 32), kWindow) << "the box's corner, outside the circle";
        EXPECT_EQ(at(120, 110), kWindow) << "under the live dot";
        EXPECT_EQ(at(20, 20), kWindow) << "outside the box";
        saved.restore(image);
        EXPECT_EQ(image, original);
    }
}

// Around a round dot its box still shows the camera: there the newest frame replaces the
// one the window drew, while the dot itself stays.
TEST(CameraComposer, InAHoleOnlyWhatStillShowsTheCameraTakesTheNewFrame)
{
    const QImage shownFrame = filled(QSize(64, 48), Qt::blue);
    QImage image = filled(QSize(200, 150), kWindow);
    {
        // The window as the view drew it, and the dot over it.
        QPainter painter(&image);
        const QSize px(100, 100);
        painter.drawImage(40, 30, orvanta::host::roundPicture(shownFrame, px, orvanta::host::circleMask(px)));
        painter.fillRect(QRect(116, 106, 8, 8), Qt::magenta);
    }
    const QImage original = image;
    CameraPlacement bubble { QRect(40, 30, 100, 100), true, { QRect(110, 100, 20, 20) }, shownFrame };
    CameraComposer composer;
    const auto saved = composer.draw(image, false, filled(QSize(64, 48), kCamera), { bubble });
    EXPECT_EQ(image.pixelColor(112, 102), kCamera) << "in the dot's box, beside the dot";
    EXPECT_EQ(image.pixelColor(120, 110), QColor(Qt::magenta)) << "the dot";
    EXPECT_EQ(image.pixelColor(90, 80), kCamera);
    saved.restore(image);
    EXPECT_EQ(image, original);
}

TEST(CameraComposer, MakesOnePictureAFrameAndSquareViewsCoverTheirBox)
{
    CameraComposer composer;
    QImage image = filled(QSize(200, 150), kWindow);
    const QImage first = filled(QSize(64, 48), kCamera);
    const QImage second = filled(QSize(64, 48), Qt::green);
    const CameraPlacement stage { QRect(0, 0, 200, 100), false, {}, {} };
    for (int i = 0; i < 3; ++i)
        composer.draw(image, false, first, { stage }).restore(image);
    EXPECT_EQ(composer.picturesMade(), 1);
    const auto saved = composer.draw(image, false, second, { stage });
    EXPECT_EQ(composer.picturesMade(), 2);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green)) << "a full box, corners too";
    EXPECT_EQ(image.pixelColor(198, 98), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(100, 120), kWindow);
    // No frame yet: nothing drawn.
    QImage untouched = filled(QSize(200, 150), kWindow);
    EXPECT_TRUE(composer.draw(untouched, false, QImage(), { stage }).areas.empty());
}
