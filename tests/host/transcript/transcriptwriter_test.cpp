// SPDX-License-Identifier: GPL-3.0-or-later
// The caption transcript file: its cue format, incremental writing, the cut at the video's
// end, and that a player's demuxer reads it.
#include "recorder/transcriptwriter.h"
#include "vttprobe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta::host;
using orvanta::test::probeVtt;

namespace {

// Checks the caption writer from its text helpers, through the bytes on disk, to the cues a
// demuxer reads back. A writer is used in the order begin, add, finish: begin takes the path, the
// first add with real words creates the file, and finish takes the video's length in milliseconds
// and gives back the path, or nothing if no transcript was written. The helper here returns a
// marker for a file it can't open, so that a missing file doesn't pass for an empty one.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(TranscriptFormat, TimestampsAndCueTexts)
{
    // Negative times become zero, and hours may outgrow two digits. 3723004 ms is 3600000 + 120000
    // + 3000 + 4, so 01:02:03.004.
    const std::vector<std::pair<std::int64_t, QString>> times {
        { -5, "00:00:00.000" },
        { 0, "00:00:00.000" },
        { 1, "00:00:00.001" },
        { 59999, "00:00:59.999" },
        { 3723004, "01:02:03.004" },
        { 360000000, "100:00:00.000" },
    };
    for (const auto &[ms, text] : times)
        EXPECT_EQ(vttTimestamp(ms), text) << ms;
    // Line breaks must collapse too, because a blank line ends a cue in WebVTT.
    EXPECT_EQ(vttCueText("  good   morning\n\neveryone "), "good morning everyone");
    // Escaping ">" also keeps "-->", which marks a timing line, out of the text.
    EXPECT_EQ(vttCueText("a --> b <i> & c"), "a --&gt; b &lt;i&gt; &amp; c");
    EXPECT_EQ(vttCueText(" \n "), "");
}

TEST(TranscriptWriter, WritesEachCueAtOnceAndNothingWithoutCues)
{
    QTemporaryDir dir;
    TranscriptWriter writer;
    const QString path = dir.filePath("talk.vtt");
    writer.begin(path);
    // Blank text counts as success but adds no cue.
    EXPECT_TRUE(writer.add(100, 900, "   "));
    EXPECT_FALSE(QFile::exists(path)) << "no file before the first words";
    EXPECT_EQ(writer.finish(5000), std::nullopt);

    // The same writer can begin again after a finish.
    writer.begin(path);
    ASSERT_TRUE(writer.add(1200, 3400, "good morning everyone"));
    // On disk at once, before the recording ends (a crash keeps it).
    EXPECT_EQ(read(path), "WEBVTT\n\n1\n00:00:01.200 --> 00:00:03.400\ngood morning everyone\n\n");
    // Out of order or empty spans are kept in order and at least 1 ms long.
    ASSERT_TRUE(writer.add(3000, 2000, "thank you"));
    // The cue before ended at 3400, so the start moves from 3000 to 3400, and the end of 2000
    // becomes 3401.
    EXPECT_EQ(writer.cues().back().startMs, 3400);
    EXPECT_EQ(writer.cues().back().endMs, 3401);
    EXPECT_EQ(writer.finish(10000), path);
    EXPECT_EQ(read(path), TranscriptWriter::render(writer.cues()));
}

TEST(TranscriptWriter, NeverOverwritesAFileItDidNotWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("talk.vtt");
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone else's notes");
    existing.close();
    TranscriptWriter writer;
    writer.begin(path);
    // The existing file shows up at the first add, not at begin; its content stays and the writer
    // remains failed.
    EXPECT_FALSE(writer.add(0, 1000, "hello"));
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(read(path), "someone else's notes");
    EXPECT_EQ(writer.finish(5000), std::nullopt);
}

TEST(TranscriptWriter, CuesAreCutAtTheVideosEndAndPlayersReadTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("talk.vtt");
    TranscriptWriter writer;
    writer.begin(path);
    writer.add(500, 2500, "first <sentence> & more");
    writer.add(3000, 6200, "second sentence");
    writer.add(6500, 7000, "said after the end");
    // At 6000 the second cue is shortened from 6200, and the third, which starts at 6500, is
    // dropped.
    ASSERT_EQ(writer.finish(6000), path);
    ASSERT_EQ(writer.cues().size(), 2u);
    EXPECT_EQ(writer.cues().back().endMs, 6000);

    const auto probed = probeVtt(path);
    ASSERT_TRUE(probed.ok) << probed.error.toStdString() << " " << probed.format.toStdString();
    ASSERT_EQ(probed.cues.size(), 2u);
    EXPECT_DOUBLE_EQ(probed.cues[0].start, 0.5);
    EXPECT_DOUBLE_EQ(probed.cues[0].end, 2.5);
    // The probe hands back the text with its escapes still in place.
    EXPECT_EQ(probed.cues[0].text, "first &lt;sentence&gt; &amp; more");
    EXPECT_DOUBLE_EQ(probed.cues[1].start, 3.0);
    EXPECT_DOUBLE_EQ(probed.cues[1].end, 6.0);
    EXPECT_EQ(probed.cues[1].text, "second sentence");
}
