// SPDX-License-Identifier: GPL-3.0-or-later
// The camera view is part of the window, so a recording shows it: the generated camera
// pattern in an embedded preview view, checked in decoded frames of the MP4.
#include "mediaprobe.h"
#include "recorderfixture.h"
#include "recorder/cameraviews.h"
#include "recorder/windowrecorder.h"
#include "webcam/webcampreviewitem.h"

#include <orvanta/channel/viewregistry.h>

using namespace orvanta::channel;
using namespace orvanta::test;

class WebcamRecording : public RecorderFixture {
protected:
    // A camera view of the registry with the source given, over the scene at box.
    std::unique_ptr<orvanta::host::WebcamPreviewItem> addView(const char *source, QRectF box)
    {
        qputenv("ORVANTA_CAMERA_SOURCE", source);
        std::unique_ptr<orvanta::host::WebcamPreviewItem> view(qobject_cast<orvanta::host::WebcamPreviewItem *>(
            ViewRegistry::of(messenger).create(names::webcamPreviewViewType)));
        qunsetenv("ORVANTA_CAMERA_SOURCE");
        if (!view)
            return view;
        view->setParentItem(window->contentItem());
        view->setPosition(box.topLeft());
        view->setSize(box.size());
        view->setZ(100);
        return view;
    }
};

TEST_F(WebcamRecording, TheCameraViewIsInTheRecordedFrames)
{
    const auto view = addView("generated", QRectF(1000, 500, 320, 240));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return view->ready(); }));

    ASSERT_EQ(startRecording("webcam.mp4", { { "maxLongEdge", Value() }, { "averageBitRate", "fast" } }),
        MethodResult::success(Value()));
    recordUntilWritten(2000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString path = dir.filePath("webcam.mp4");
    const QImage early = frameAt(path, 0.4, QSize(1440, 900));
    const QImage late = frameAt(path, 1.6, QSize(1440, 900));
    ASSERT_FALSE(early.isNull() || late.isNull());
    early.save(dir.filePath("webcam-frame.png"));
    // The view's box differs from the scene beside it, and the pattern moves between frames.
    const QColor inside = early.pixelColor(1000 + 40, 500 + 200);
    const QColor outside = early.pixelColor(1000 - 40, 500 + 200);
    EXPECT_FALSE(near(inside, outside)) << inside.name().toStdString() << " " << outside.name().toStdString();
    int changed = 0;
    for (int y = 510; y < 730; y += 20)
        for (int x = 1010; x < 1310; x += 20)
            changed += near(early.pixelColor(x, y), late.pixelColor(x, y), 12) ? 0 : 1;
    EXPECT_GT(changed, 20) << "a moving pattern, not a still";
}

// The camera's frames go into the video on the recording's threads, drawn where the
// window shows the bubble but not under what the window draws over it (the live dot).
TEST_F(WebcamRecording, CameraFramesAreDrawnIntoTheVideoAroundWhatCoversTheBubble)
{
    const auto view = addView("generated:640x480@30", QRectF(900, 400, 336, 336));
    ASSERT_TRUE(view);
    view->setRound(true);
    QQmlComponent dotComponent(window->engine());
    dotComponent.setData("import QtQuick\nRectangle { width: 30; height: 30; color: \"#0000ff\" }", QUrl());
    std::unique_ptr<QQuickItem> dot(qobject_cast<QQuickItem *>(dotComponent.create()));
    ASSERT_TRUE(dot) << dotComponent.errorString().toStdString();
    dot->setParentItem(window->contentItem());
    dot->setPosition(QPointF(900 + 336 - 80, 400 + 336 - 80));
    dot->setZ(101);
    ASSERT_TRUE(waitUntil([&] { return view->ready(); }));

    const std::vector<orvanta::host::ShownCamera> shown = orvanta::host::shownCamerasOf(window.get());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].view, view.get());
    EXPECT_EQ(shown[0].placement.box, QRect(900, 400, 336, 336));
    EXPECT_TRUE(shown[0].placement.round);
    EXPECT_EQ(shown[0].placement.holes, std::vector<QRect> { QRect(1156, 656, 30, 30) });

    ASSERT_EQ(startRecording("bubble.mp4", { { "averageBitRate", "fast" } }), MethodResult::success(Value()));
    recordUntilWritten(2000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const auto stats = channels->recorder()->stats();
    EXPECT_GT(stats.cameraFrames * 2, stats.contentFrames) << "the camera sets the pace";

    const QString path = dir.filePath("bubble.mp4");
    QString errors;
    EXPECT_TRUE(decodesCleanly(path, &errors)) << errors.toStdString();
    const QImage early = frameAt(path, 0.6, QSize(1440, 900));
    const QImage late = frameAt(path, 1.5, QSize(1440, 900));
    ASSERT_FALSE(early.isNull() || late.isNull());
    for (const QImage &frame : { early, late })
        EXPECT_TRUE(near(frame.pixelColor(1171, 671), QColor(0, 0, 255))) << "the dot stays over the picture";
    int changed = 0;
    for (int y = 450; y < 700; y += 25)
        for (int x = 950; x < 1150; x += 25)
            changed += near(early.pixelColor(x, y), late.pixelColor(x, y), 12) ? 0 : 1;
    EXPECT_GT(changed, 20) << "the picture moves";

    view->stop();
    EXPECT_TRUE(orvanta::host::shownCamerasOf(window.get()).empty()) << "a stopped view shows no camera";
}
