// SPDX-License-Identifier: GPL-3.0-or-later
// The pre-drawn shadow and the rounded image that stand in for shader effects.
#include "core/visual/roundedimage.h"
#include "core/visual/softshadow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvanta::app;

// Checks the two image helpers pixel by pixel, without a window or QML. softShadowImage is sampled
// along one row for its size, its fade and its middle. roundedCoverImage is given a wide picture
// to show scaling and corners, then a set of paths that must all yield a null image.
TEST(SoftShadowImage, SolidInsideFadingOutsideClearAtTheEdge)
{
    const QColor color(0, 0, 0, 128);
    const QImage image = softShadowImage(QSize(100, 60), 10, 16, color);
    // The blur adds a margin of 16 on each side: 100 + 2 * 16 = 132 and 60 + 2 * 16 = 92.
    ASSERT_EQ(image.size(), QSize(132, 92));
    EXPECT_NEAR(qAlpha(image.pixel(66, 46)), 128, 2) << "the middle keeps the colour";
    EXPECT_EQ(qAlpha(image.pixel(0, 46)), 0) << "nothing reaches the image's edge";
    int previous = 0;
    // Walks from the left edge through the 16 pixel margin and 14 pixels into the shape. Equal
    // neighbours pass, a drop in alpha does not.
    for (int x = 0; x <= 30; x += 3) {
        const int alpha = qAlpha(image.pixel(x, 46));
        EXPECT_GE(alpha, previous) << "the shadow grows towards the shape, at " << x;
        previous = alpha;
    }
    EXPECT_TRUE(softShadowImage(QSize(0, 10), 4, 8, color).isNull());
}

TEST(RoundedCoverImage, CoversTheBoxRoundsTheCornersAndRefusesWhatIsNotAFile)
{
    QTemporaryDir dir;
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(qRgb(200, 30, 30));
    const QString png = dir.filePath("logo.png");
    ASSERT_TRUE(wide.save(png));

    const QImage rounded = roundedCoverImage(png, QSize(80, 80), 16);
    ASSERT_EQ(rounded.size(), QSize(80, 80));
    EXPECT_EQ(rounded.pixel(40, 40), qRgb(200, 30, 30)) << "the picture covers the box";
    // Covering scales 400x100 to 320x80 and crops the sides. Fitting the whole picture would give
    // 80x20 and leave this pixel near the top empty.
    EXPECT_EQ(rounded.pixel(40, 1), qRgb(200, 30, 30));
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0) << "a rounded corner is clear";
    // With radius 40 the centre is (40, 40), and (10, 10) lies about 42.4 away, just outside the
    // circle.
    EXPECT_EQ(qAlpha(roundedCoverImage(png, QSize(80, 80), 40).pixel(10, 10)), 0) << "half the side: a circle";

    // Opening a pipe that has no writer can block the reader, and /dev/zero never ends, so both
    // have to be refused without an ordinary read. The text file shows that a .png name is not
    // enough.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    for (const QString &bad : { fifo, dir.path(), dir.filePath("missing.png"), text, QStringLiteral("/dev/zero") })
        EXPECT_TRUE(roundedCoverImage(bad, QSize(80, 80), 8).isNull()) << bad.toStdString();
}
