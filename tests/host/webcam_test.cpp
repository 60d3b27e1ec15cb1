// SPDX-License-Identifier: GPL-3.0-or-later
// The webcam preview service through its channel and view registry, with a frame source
// the test feeds by hand (no camera exists here) behind the interface the camera uses.
#include "support/eventloop.h"
#include "webcam/cameracapture.h"
#include "webcam/camerapicture.h"
#include "webcam/framesource.h"
#include "webcam/webcampreviewitem.h"
#include "webcam/webcamservice.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/methodchannel.h>
#include <orvanta/channel/viewregistry.h>

#include <QImage>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace orvanta::channel;
using namespace orvanta::host;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

// Tests the camera path from source to view without a camera. The Webcam fixture gives the service
// a factory for hand-fed sources, makes views through the registry, sends control calls from the
// app end and counts the "cameraReady" calls that come back. SourceLog lives in the fixture and
// outlasts the sources, so starts and stops can still be counted after a source is gone. The later
// tests use CameraCapture, the generated source and the round picture directly, without the
// service.
struct SourceLog {
    std::atomic_int starts = 0;
    std::atomic_int stops = 0;
    std::atomic_int made = 0;
};

// Sends nothing by itself: start and stop are only counted, and the test emits frameReady on it
// through Webcam::frames.
class HandFedSource : public FrameSource {
public:
    explicit HandFedSource(SourceLog &log)
        : m_log(log)
    {
        ++m_log.made;
    }
    void start() override { ++m_log.starts; }
    void stop() override { ++m_log.stops; }

private:
    SourceLog &m_log;
};

class Webcam : public testing::Test {
protected:
    void SetUp() override
    {
        // The service runs this factory when it needs a source, so log.made tells how many
        // captures were opened. Ownership goes to the service; current only borrows the newest
        // source for frames() to emit on.
        service = std::make_unique<WebcamService>(messenger.host(), [this]() -> std::unique_ptr<FrameSource> {
            auto source = std::make_unique<HandFedSource>(log);
            current = source.get();
            return source;
        });
        // Plays the app's side of the control channel, where the host reports "cameraReady". Every
        // call is answered with success, whatever its method.
        MethodChannel(messenger.app(), names::webcamControl)
            .setMethodCallHandler([this](const MethodCall &call, MethodResultSink result) {
                if (call.method == QLatin1String("cameraReady"))
                    ++cameraReady;
                result.success();
            });
    }
    void TearDown() override { views.clear(); }

    WebcamPreviewItem *makeView()
    {
        QObject *made = ViewRegistry::of(messenger).create(names::webcamPreviewViewType);
        auto *view = qobject_cast<WebcamPreviewItem *>(made);
        // The fixture owns the view from here, and the pointer returned is borrowed. A failed cast
        // stores and returns null, which the test has to check.
        views.emplace_back(view);
        return view;
    }
    MethodResult call(const QString &method)
    {
        std::optional<MethodResult> result;
        MethodChannel(messenger.app(), names::webcamControl).invokeMethod(method, {}, [&](MethodResult r) {
            result = r;
        });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(MethodResult::failure("timeout", ""));
    }
    /// Frames as the camera thread would send them, each handed out before the next comes
    /// (the capture keeps only the newest one).
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            QImage frame(64, 48, QImage::Format_RGB32);
            // The hue moves 40 degrees a frame, so neighbouring frames differ; it is back at 0 on
            // the tenth (9 * 40 = 360).
            frame.fill(QColor::fromHsv(i * 40 % 360, 200, 200));
            Q_EMIT current->frameReady(frame);
            drainEvents();
        }
    }

    // The order matters at destruction, which runs from the bottom up: views, then the service,
    // then the log its sources refer to, and the messenger last.
    Messenger messenger;
    SourceLog log;
    HandFedSource *current = nullptr;
    std::unique_ptr<WebcamService> service;
    std::vector<std::unique_ptr<WebcamPreviewItem>> views;
    int cameraReady = 0;
};

} // namespace

// Known methods succeed even with nothing to act on, while an unknown one is still told apart as
// not implemented.
TEST_F(Webcam, WithoutASharedViewControlCallsDoNothing)
{
    EXPECT_EQ(call("startCamera"), MethodResult::success({}));
    EXPECT_EQ(call("stopCamera"), MethodResult::success({}));
    EXPECT_EQ(call("zoom"), MethodResult::notImplemented());
    drainEvents();
    EXPECT_EQ(cameraReady, 0);
    EXPECT_EQ(log.made, 0) << "no view, no camera opened";
}

TEST_F(Webcam, ViewShowsAfterThreeFramesAndCameraReadyFollowsAStartOnce)
{
    WebcamPreviewItem *view = makeView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return log.starts == 1; })) << "a new view starts the camera";
    EXPECT_EQ(view->opacity(), 0.0);
    // Fed as two and then one to pin the threshold: the view must still be hidden after the second
    // frame.
    frames(2);
    EXPECT_FALSE(view->ready());
    frames(1);
    EXPECT_TRUE(view->ready());
    EXPECT_EQ(view->opacity(), 1.0);
    EXPECT_EQ(cameraReady, 0) << "the start at creation has no callback";

    // Stopping also resets the frame count, which is why two frames after the restart are not
    // enough below.
    EXPECT_EQ(call("stopCamera"), MethodResult::success({}));
    EXPECT_FALSE(view->ready());
    EXPECT_EQ(view->opacity(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return log.stops == 1; })) << "the last view let go";

    // Two quick starts: only the second's callback remains, so one "cameraReady".
    call("startCamera");
    call("startCamera");
    frames(2);
    EXPECT_FALSE(view->ready()) << "hidden until three new frames";
    frames(1);
    EXPECT_TRUE(waitUntil([&] { return cameraReady == 1; }));
    // Three more frames would bring a second "cameraReady" if the callback were kept after its
    // first use.
    frames(3);
    drainEvents();
    EXPECT_EQ(cameraReady, 1);
    // One start from creating the view and one from the two quick calls together.
    EXPECT_EQ(log.starts, 2);
}

TEST_F(Webcam, ViewsShareOneCaptureAndOnlyTheFirstIsControlled)
{
    // The order of creation decides: the first view becomes the shared one that the control
    // channel acts on.
    WebcamPreviewItem *small = makeView();
    WebcamPreviewItem *fullstage = makeView();
    frames(3);
    EXPECT_TRUE(small->ready());
    EXPECT_TRUE(fullstage->ready());
    EXPECT_EQ(log.made, 1) << "one capture for both views";
    EXPECT_TRUE(waitUntil([&] { return log.starts == 1; }));

    call("stopCamera");
    EXPECT_FALSE(small->ready());
    EXPECT_TRUE(fullstage->ready()) << "the control channel acts on the shared view only";
    drainEvents();
    EXPECT_EQ(log.stops, 0) << "the full-stage view still wants frames";

    // The shared view goes: the other one never takes over.
    views.erase(views.begin());
    // No shared view is left, so this start has no one to report for, and the frames that follow
    // must bring no "cameraReady".
    call("startCamera");
    frames(3);
    drainEvents();
    EXPECT_EQ(cameraReady, 0);
    // A view made while none is shared becomes the shared one.
    WebcamPreviewItem *next = makeView();
    // Tells which view is shared: only next may stop, while fullstage keeps running.
    call("stopCamera");
    EXPECT_FALSE(next->started());
    EXPECT_TRUE(fullstage->started());
}

TEST(GeneratedFrameSource, DrawsAMovingPattern)
{
    // The second argument is the frame's number, so two neighbours of the same size must differ.
    const QImage a = GeneratedFrameSource::pattern({ 320, 240 }, 1);
    const QImage b = GeneratedFrameSource::pattern({ 320, 240 }, 2);
    EXPECT_EQ(a.size(), QSize(320, 240));
    EXPECT_NE(a, b);

    // Through a capture, on its own thread, frames arrive on this one.
    CameraCapture capture(std::make_unique<GeneratedFrameSource>(QSize(32, 24), 5));
    int arrived = 0;
    QObject::connect(&capture, &CameraCapture::frameArrived, [&](const QImage &frame) {
        EXPECT_EQ(frame.size(), QSize(32, 24));
        ++arrived;
    });
    // The address only identifies who wants frames; release has to be given the same one.
    capture.want(&arrived);
    EXPECT_TRUE(waitUntil([&] { return arrived >= 3; }));
    capture.release(&arrived);
}

TEST(GeneratedFrameSource, TakesASizeAndARate)
{
    using Spec = GeneratedSourceSpec;
    // Covers the default rate of 15 when only a size is given, then a zero rate, a size that is
    // too small, trailing text and another kind of source, which all give no spec.
    const struct {
        const char *text;
        std::optional<Spec> spec;
    } cases[] = {
        { "generated", Spec {} },
        { "generated:640x480", Spec { { 640, 480 }, 15 } },
        { "generated:640x480@30", Spec { { 640, 480 }, 30 } },
        { "generated:640x480@0", std::nullopt },
        { "generated:8x8@30", std::nullopt },
        { "generated:640x480@30;rm", std::nullopt },
        { "camera", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseGeneratedSource(QString::fromLatin1(c.text)), c.spec) << c.text;
}

TEST(CameraCapture, ABusyGuiThreadGetsTheNewestFrameNotABacklog)
{
    // 200 frames a second while this thread is busy: nothing queues up behind it.
    auto source = std::make_unique<GeneratedFrameSource>(QSize(32, 24), 5);
    std::atomic_int made{0}; // on the camera thread, as each frame leaves the source
    // Connected before the source moves into the capture. With no receiver object the lambda runs
    // on the emitting thread, hence the atomic counter, which is declared before the capture so
    // that it outlives it.
    QObject::connect(source.get(), &FrameSource::frameReady, [&made](const QImage &) { ++made; });
    CameraCapture capture(std::move(source));
    std::vector<QImage> arrived;
    QObject::connect(&capture, &CameraCapture::frameArrived, [&](const QImage &frame) { arrived.push_back(frame); });
    capture.want(&arrived);
    ASSERT_TRUE(waitUntil([&] { return !arrived.empty(); }));
    // Busy without the event loop until some 20 frames were made meanwhile (a loaded
    // machine makes them more slowly).
    const int before = made;
    QDeadlineTimer deadline(60000);
    // Sleeping does not run the event loop, so nothing is delivered here while the source goes on.
    // At 5 ms a frame, 20 frames take about 100 ms; the deadline only bounds a stuck source.
    while (made < before + 20 && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_GE(made, before + 20);
    // Drops what came before the busy stretch, so the size below counts only what the single
    // processEvents call delivers. A queued backlog would show as about 20.
    arrived.clear();
    QCoreApplication::processEvents();
    EXPECT_LE(arrived.size(), 1u);
    capture.release(&arrived);
}

TEST(SystemCameraSource, NoCameraMeansNoFramesAndNoError)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    CameraCapture capture(std::make_unique<SystemCameraSource>());
    int arrived = 0;
    QObject::connect(&capture, &CameraCapture::frameArrived, [&](const QImage &) { ++arrived; });
    // Want, release and want again in quick succession, so a restart without a camera is covered
    // too.
    capture.want(&arrived);
    capture.release(&arrived);
    capture.want(&arrived);
    // The condition is never true, so this just waits out the 500 ms in which a frame could
    // arrive.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(arrived, 0);
}

TEST(WebcamRoundPicture, TheBubbleIsTheFramesMiddleCutRoundWithClearCorners)
{
    // A wide frame: red left third, green middle, blue right third.
    QImage frame(600, 200, QImage::Format_RGB32);
    for (int x = 0; x < frame.width(); ++x)
        for (int y = 0; y < frame.height(); ++y)
            frame.setPixel(x, y, x < 200 ? qRgb(255, 0, 0) : x < 400 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    // The largest centred square of the 600x200 frame is x 200 to 399, exactly the green third,
    // scaled by half to 100x100. Red or blue at the centre would mean a wrong crop.
    const QSize px(100, 100);
    const QImage picture = roundPicture(frame, px, circleMask(px));
    ASSERT_EQ(picture.size(), px);
    EXPECT_EQ(picture.pixel(50, 50), qRgb(0, 255, 0)) << "the middle of the frame covers the box";
    EXPECT_EQ(qAlpha(picture.pixel(50, 1)), 255);
    // The circle has a radius of 50 around (50, 50). (50, 1) lies about 49 away and is opaque; (8,
    // 8) lies about 59 away, so it is clear although it is not at the very corner.
    for (const QPoint corner : { QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99), QPoint(8, 8) })
        EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
}
