// SPDX-License-Identifier: GPL-3.0-or-later
// The recording's frame queue without a window: what it asks of the window when full,
// and that every frame it took reaches the encoder through the conversion thread.
#include "recorder/recordingsession.h"

#include "support/eventloop.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

using namespace orvanta::host;
using namespace orvanta::test;

TEST(RecordingSession, AFullQueueAsksForNoRenderUntilItHasRoom)
{
    QTemporaryDir dir;
    CursorCompositor compositor;
    RecordingSession::Settings settings;
    settings.path = dir.filePath("queue.mp4");
    settings.reservePath = true;
    settings.size = QSize(64, 48);
    settings.queueFrames = 2;
    settings.encodeQueueFrames = 1;
    settings.minInterval = std::chrono::nanoseconds(0);
    RecordingSession session(settings, compositor);
    const CursorState cursor;
    const auto image = [] {
        QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::darkCyan);
        return frame;
    };

    // Not begun yet: nothing leaves the queue.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(session.wantsFrame());
        ASSERT_TRUE(session.reserve());
        session.submitContent(image(), false);
    }
    EXPECT_TRUE(session.wantsFrame());
    EXPECT_FALSE(session.reserve()) << "the queue holds two images";
    EXPECT_EQ(session.stats().contentDropped, 1);
    // A render now would be refused again.
    EXPECT_EQ(session.tick(cursor), RecordingSession::TickAction::None);
    EXPECT_EQ(session.tick(cursor), RecordingSession::TickAction::None);

    std::atomic<bool> opened = false;
    session.begin([&](std::optional<QString> failure) {
        EXPECT_FALSE(failure) << failure->toStdString();
        opened = true;
    });
    // Once the conversion thread took the images, the refused frame is asked for again.
    EXPECT_TRUE(waitUntil([&] { return session.tick(cursor) == RecordingSession::TickAction::RenderAgain; }, 30000));
    EXPECT_TRUE(opened);
    ASSERT_TRUE(session.reserve());
    session.submitContent(image(), false);

    std::atomic<bool> ended = false;
    RecordingResult result;
    session.end([&](RecordingResult r) {
        result = std::move(r);
        ended = true;
    });
    session.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.path, dir.filePath("queue.mp4"));
    const RecordingStats stats = session.stats();
    EXPECT_EQ(stats.contentFrames, 3);
    EXPECT_EQ(stats.contentEncoded, 3);
    EXPECT_EQ(stats.contentDropped, 1);
    EXPECT_GE(stats.framesEncoded, 3); // and the repeat at the stop
    EXPECT_GT(stats.peakQueueBytes, 0);
}
