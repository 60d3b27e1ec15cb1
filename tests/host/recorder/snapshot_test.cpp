// SPDX-License-Identifier: GPL-3.0-or-later
// "orvanta/window_capture" against the real window.
#include "mediaprobe.h"
#include "recorderfixture.h"

using namespace orvanta::channel;
using namespace orvanta::test;

using WindowCapture = RecorderFixture;

// Checks the capture channel on the fixture's real window, then what the channels do once that
// window goes. The picture is compared at points whose colour the scene fixes. The later tests
// destroy the window under live channels, or the channels and then the window during a recording,
// and look at the answers or at the file left behind.
TEST_F(WindowCapture, AnswersThePngOfTheWholeWindow)
{
    const MethodResult r = callOn(names::windowCapture, "captureWindow", Value("ignored"));
    ASSERT_TRUE(r.ok()) << r.error.message.toStdString();
    const QByteArray png = r.value.toBytes().value_or(QByteArray());
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(png, "PNG");
    // The picture is in device pixels: 1440x900 at a ratio of 1.5 would give 2160x1350.
    const QSize pixels = (QSizeF(window->size()) * window->devicePixelRatio()).toSize();
    EXPECT_EQ(image.size(), pixels);
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));
    // With a height of 900 this is y = 800, inside the blue band that starts at 700.
    EXPECT_EQ(image.pixelColor(100, image.height() - 100), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(700, 200), QColor(Qt::white));
}

TEST_F(WindowCapture, OtherMethodsAreNotImplementedAndAGoneWindowAnswersNoWindow)
{
    EXPECT_EQ(callOn(names::windowCapture, "capture"), MethodResult::notImplemented());
    window.reset();
    EXPECT_EQ(callOn(names::windowCapture, "captureWindow"), MethodResult::failure("NO_WINDOW", "Window deallocated"));
    EXPECT_EQ(call("status"), MethodResult::failure("NO_WINDOW", "Window deallocated"));
    EXPECT_EQ(call("stop"), MethodResult::failure("NO_WINDOW", "Window deallocated"));
}

TEST_F(WindowCapture, ClosingTheWindowWhileRecordingFinishesTheFile)
{
    ASSERT_EQ(startRecording("closing.mp4"), MethodResult::success(Value()));
    setAnimating(true);
    // 800 ms on disk leaves a margin over the 0.3 s checked below, as no "stop" is sent before the
    // teardown.
    recordUntilWritten(800);
    channels.reset(); // the registry and its recorder go with the window
    window.reset();
    const ProbeResult p = probe(dir.filePath("closing.mp4"));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_GT(p.duration, 0.3);
    EXPECT_FALSE(QFile::exists(dir.filePath("closing.mp4.tmp")));
}
