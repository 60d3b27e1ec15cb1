// SPDX-License-Identifier: GPL-3.0-or-later
// The finish's text track on a real fragmented file (HEVC + AAC in half-second fragments,
// as the recorder writes them), read back the way players read it: ffprobe for the
// stream, ffmpeg's mov_text decoder for the cues.
#include "../transcript/vttprobe.h"
#include "media/mp4finish.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta::host;
using namespace orvanta::test;

namespace {

// Encodes a four-second fragmented MP4 with ffmpeg, finishes it in place with a list of captions,
// and reads the result back through external programs. run starts a program and returns what it
// wrote to stderr, so an empty string stands for a silent success; streams builds on it to parse
// ffprobe's JSON. Each case pairs captions in milliseconds with the cues expected back in seconds,
// and an empty expectation means that no text track may be there. The tests need ffmpeg with
// libx265, and ffprobe, on PATH.
QString run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (out)
        *out = p.readAllStandardOutput();
    // The exit code goes into the returned text, so a program that fails without a word still
    // differs from the empty string the callers compare with.
    return QString::fromUtf8(p.readAllStandardError()) + (p.exitCode() == 0 ? QString() : QStringLiteral("(failed)"));
}

// After a failed probe the JSON parses to an empty array, so the caller's stream count fails too.
// A function that returns a value cannot use ASSERT.
QJsonArray streams(const QString &path)
{
    QByteArray out;
    EXPECT_EQ(run("ffprobe", { "-v", "error", "-show_streams", "-of", "json", path }, &out), QString());
    return QJsonDocument::fromJson(out).object()["streams"].toArray();
}

struct CaptionCase {
    const char *name;
    std::vector<TextCue> captions;
    std::vector<ProbedCue> expected; // as ffmpeg extracts them to WebVTT (it escapes nothing)
    // gtest finds this through argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const CaptionCase &c, std::ostream *os) { *os << c.name; }
};

class Mp4FinishCaptions : public testing::TestWithParam<CaptionCase> {};

} // namespace

TEST_P(Mp4FinishCaptions, AddsAPlayableTextTrackWithTheCuesCutToTheEnd)
{
    const CaptionCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("fragmented.mp4");
    ASSERT_EQ(run("ffmpeg",
                  { "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=48000", "-t", "4", "-c:v", "libx265", "-preset", "ultrafast",
                      "-x265-params", "log-level=error", "-c:a", "aac", "-movflags",
                      "frag_keyframe+empty_moov+default_base_moof", "-frag_duration", "500000", path }),
        QString());

    Mp4FinishOptions options;
    options.audioPrimingTicks = 1024;
    // The same four seconds as "-t 4" above, in microseconds. A caption from 3500 to 5000 ms
    // therefore comes back as 3.5 to 4.0 s, and one starting at 4000 ms is dropped.
    options.endUs = 4'000'000;
    options.captions = c.captions;
    ASSERT_EQ(finishFragmentedMp4InPlace(path, options, *FileOperations::system()), std::nullopt);

    // Every stream decodes cleanly (the captions through ffmpeg's mov_text decoder).
    EXPECT_EQ(run("ffmpeg", { "-v", "error", "-i", path, "-map", "0", "-c:s", "ass", "-f", "null", "-" }).toStdString(),
        "");
    const QJsonArray all = streams(path);
    QJsonObject text;
    QStringList ids;
    for (const auto &s : all) {
        ids << s.toObject()["id"].toString();
        if (s.toObject()["codec_type"] == "subtitle")
            text = s.toObject();
    }
    // Video and audio, plus the text track if at least one cue starts before the end.
    EXPECT_EQ(ids.size(), c.expected.empty() ? 2 : 3);
    // removeDuplicates returns how many entries it took out, so 0 means the track ids are unique.
    EXPECT_EQ(ids.removeDuplicates(), 0) << ids.join(' ').toStdString();
    if (c.expected.empty()) {
        EXPECT_TRUE(text.isEmpty());
        return;
    }
    EXPECT_EQ(text["codec_name"], "mov_text");
    EXPECT_EQ(text["tags"].toObject()["language"], "eng");
    // Off until the viewer turns it on: the picture already shows the captions.
    EXPECT_EQ(text["disposition"].toObject()["default"], 0);

    // ffmpeg picks WebVTT as the output format from this file's extension.
    const QString vtt = dir.filePath("extracted.vtt");
    ASSERT_EQ(run("ffmpeg", { "-v", "error", "-i", path, "-map", "0:s:0", vtt }).toStdString(), "");
    const VttProbe cues = probeVtt(vtt);
    ASSERT_TRUE(cues.ok) << cues.error.toStdString();
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(cues.cues.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_NEAR(cues.cues[i].start, c.expected[i].start, 1e-6) << i;
        EXPECT_NEAR(cues.cues[i].end, c.expected[i].end, 1e-6) << i;
        EXPECT_EQ(cues.cues[i].text.toStdString(), c.expected[i].text.toStdString()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Mp4FinishCaptions,
    testing::Values(
        CaptionCase { "GapsMarkupCharactersAndTheEnd",
            {
                { 500, 1200, "Fish & chips <cheap>" },
                { 2000, 2800, QString::fromUtf8("Grüße aus 東京") },
                { 3500, 5000, "cut at the end" },
                { 4000, 4500, "after the end" },
            },
            {
                { 0.5, 1.2, "Fish & chips <cheap>" },
                { 2.0, 2.8, QString::fromUtf8("Grüße aus 東京") },
                { 3.5, 4.0, "cut at the end" },
            } },
        // Players stretch a track's last sample to the movie's end.
        CaptionCase { "EndingBeforeTheVideo", { { 1000, 2000, "early" } }, { { 1.0, 2.0, "early" } } },
        CaptionCase { "OnlyAfterTheEnd", { { 4000, 4200, "too late" } }, {} }),
    [](const testing::TestParamInfo<CaptionCase> &info) { return std::string(info.param.name); });
