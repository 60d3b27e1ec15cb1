// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recordingfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta::host;

// Checks how a recording's pixel size is worked out and how its file names are chosen. The size
// and companion checks only compare returned values. The reservation checks work on real files in
// a temporary folder, where each reserved name changes what the next call returns.
TEST(RecordingSize, ScalesByPixelRatioFitsTheLongEdgeAndRoundsToEven)
{
    // Points times ratio give pixels, which are shrunk, never enlarged, to the longest edge.
    // 1440x900 at 2.0 is 2880x1800, and a limit of 1920 scales it to 1920x1200. With a limit of
    // 1000 the height comes to 625 and drops to the even 624.
    const struct {
        QSizeF points;
        qreal ratio;
        int maxLongEdge;
        QSize expected;
    } cases[] = {
        {{1440, 900}, 2.0, 1920, {1920, 1200}},
        {{1440, 900}, 1.0, 1920, {1440, 900}},
        {{1001, 701}, 1.0, 1920, {1000, 700}},
        {{1440, 900}, 1.0, 1280, {1280, 800}},
        {{900, 1440}, 1.0, 1280, {800, 1280}},
        {{1440, 900}, 2.0, 2560, {2560, 1600}},
        {{1440, 900}, 1.5, 1920, {1920, 1200}},
        {{1440, 900}, 1.0, 1000, {1000, 624}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordingSize(c.points, c.ratio, c.maxLongEdge), c.expected)
            << c.points.width() << "x" << c.points.height() << "@" << c.ratio << " max " << c.maxLongEdge;
}

TEST(ReserveOutputPath, NeverReusesAnExistingNameAndCreatesTheFile)
{
    QTemporaryDir dir;
    const QString wanted = dir.filePath("recordings/2024-03-05_09-07-02.mp4");
    // The "recordings" folder doesn't exist yet, so the call has to make it as well.
    const QString first = reserveOutputPath(wanted, {".m4a"});
    EXPECT_EQ(first, wanted);
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_EQ(reserveOutputPath(wanted, {".m4a"}), dir.filePath("recordings/2024-03-05_09-07-02 (2).mp4"));
    // A sidecar of that name alone also keeps the name from being used.
    QFile m4a(dir.filePath("recordings/2024-03-05_09-07-02 (3).m4a"));
    ASSERT_TRUE(m4a.open(QIODevice::WriteOnly));
    m4a.close();
    // Number 3 is skipped although no such .mp4 exists, because its .m4a does.
    EXPECT_EQ(reserveOutputPath(wanted, {".m4a"}), dir.filePath("recordings/2024-03-05_09-07-02 (4).mp4"));
    EXPECT_EQ(reserveOutputPath(dir.filePath("noext"), {}), dir.filePath("noext"));
    EXPECT_EQ(reserveOutputPath(dir.filePath("noext"), {}), dir.filePath("noext (2)"));
}

TEST(ReserveOutputPath, FailsWhereNoFolderCanBeMade)
{
    QTemporaryDir dir;
    // A plain file stands where the folder would have to be.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(reserveOutputPath(dir.filePath("file/x.mp4")), std::runtime_error);
}

TEST(CompanionPath, SwapsTheSuffix)
{
    EXPECT_EQ(companionPath("/a/b/talk.mp4", ".m4a"), "/a/b/talk.m4a");
    // The number stays in the name, so both files still pair up.
    EXPECT_EQ(companionPath("/a/b/talk (2).mp4", ".m4a"), "/a/b/talk (2).m4a");
    EXPECT_EQ(companionPath("/a/b/talk", ".m4a"), "/a/b/talk.m4a");
}
