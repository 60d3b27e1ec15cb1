// SPDX-License-Identifier: GPL-3.0-or-later
// The camera view is part of the window, so a recording shows it: the generated camera
// pattern in an embedded preview view, checked in decoded frames of the MP4.
#include "mediaprobe.h"
#include "recorderfixture.h"
#include "webcam/webcampreviewitem.h"

#include <orvanta/channel/viewregistry.h>

using namespace orvanta::channel;
using namespace orvanta::test;
using WebcamRecording = RecorderFixture;

TEST_F(WebcamRecording, TheCameraViewIsInTheRecordedFrames)
{
    qputenv("ORVANTA_CAMERA_SOURCE", "generated");
    auto *view = qobject_cast<orvanta::host::WebcamPreviewItem *>(
        ViewRegistry::of(messenger).create(names::webcamPreviewViewType));
    qunsetenv("ORVANTA_CAMERA_SOURCE");
    ASSERT_TRUE(view);
    std::unique_ptr<QQuickItem> owned(view);
    view->setParentItem(window->contentItem());
    view->setPosition(QPointF(1000, 500));
    view->setSize(QSizeF(320, 240));
    view->setZ(100);
    ASSERT_TRUE(waitUntil([&] { return view->ready(); }));

    ASSERT_EQ(startRecording("webcam.mp4", { { "maxLongEdge", Value() }, { "averageBitRate", "fast" } }),
        MethodResult::success(Value()));
    QTest::qWait(2000);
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
