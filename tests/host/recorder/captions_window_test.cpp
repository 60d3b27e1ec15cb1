// SPDX-License-Identifier: GPL-3.0-or-later
// Captions of real recordings: what the recogniser reports during a recording ends up
// twice, in the transcript beside the MP4 and as the MP4's own text track, with the same
// times; read back through ffprobe and ffmpeg's mov_text decoder.
#include "../transcript/vttprobe.h"
#include "recorderfixture.h"
#include "recorder/windowrecorder.h"

using namespace orvanta::channel;
using namespace orvanta::test;

namespace {

// The MP4's subtitle streams as ffprobe lists them.
std::vector<QJsonObject> subtitleStreams(const QString &path)
{
    QProcess p;
    p.start("ffprobe", { "-v", "error", "-show_streams", "-of", "json", path });
    p.waitForFinished(60000);
    std::vector<QJsonObject> streams;
    for (const auto &s : QJsonDocument::fromJson(p.readAllStandardOutput()).object()["streams"].toArray())
        if (s.toObject()["codec_type"] == "subtitle")
            streams.push_back(s.toObject());
    return streams;
}

// What ffmpeg prints decoding every stream, the captions included.
QString decodeErrors(const QString &path)
{
    QProcess p;
    p.start("ffmpeg", { "-v", "error", "-i", path, "-map", "0", "-c:s", "ass", "-f", "null", "-" });
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardError());
}

class RecorderCaptions : public RecorderFixture {
protected:
    // A run of words: first heard, then final msLater.
    void say(const QString &text, int ms)
    {
        channels->recorder()->noteCaption(text.section(' ', 0, 0), false);
        letTimePass(ms);
        channels->recorder()->noteCaption(text, true);
    }
};

} // namespace

TEST_F(RecorderCaptions, TheMp4CarriesTheTranscriptsCuesAsATextTrack)
{
    const QStringList said = { "Fish & chips <cheap>", QString::fromUtf8("Grüße aus 東京"), "and the last words" };
    ASSERT_EQ(startRecording("captions.mp4"), MethodResult::success(Value()));
    letTimePass(500);
    say(said[0], 700);
    letTimePass(400);
    say(said[1], 600);
    letTimePass(300);
    say(said[2], 500);
    letTimePass(300);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString mp4 = *stopped.value["mp4"].toText();
    const std::optional<QString> vtt = stopped.value["vtt"].toText();
    ASSERT_TRUE(vtt.has_value());

    EXPECT_EQ(decodeErrors(mp4).toStdString(), "");
    const std::vector<QJsonObject> streams = subtitleStreams(mp4);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0]["codec_name"], "mov_text");
    EXPECT_EQ(streams[0]["tags"].toObject()["language"], "eng");

    const QString extractedPath = dir.filePath("extracted.vtt");
    QProcess p;
    p.start("ffmpeg", { "-v", "error", "-i", mp4, "-map", "0:s:0", extractedPath });
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    const VttProbe beside = probeVtt(*vtt);
    const VttProbe extracted = probeVtt(extractedPath);
    ASSERT_TRUE(beside.ok) << beside.error.toStdString();
    ASSERT_TRUE(extracted.ok) << extracted.error.toStdString();
    ASSERT_EQ(beside.cues.size(), std::size_t(said.size()));
    ASSERT_EQ(extracted.cues.size(), beside.cues.size());
    for (std::size_t i = 0; i < beside.cues.size(); ++i) {
        EXPECT_NEAR(extracted.cues[i].start, beside.cues[i].start, 1e-6) << i;
        EXPECT_NEAR(extracted.cues[i].end, beside.cues[i].end, 1e-6) << i;
        // The transcript escapes markup characters as WebVTT entities; the track holds
        // plain text (and ffmpeg writes it out as it is).
        EXPECT_EQ(extracted.cues[i].text.toStdString(), said[int(i)].toStdString()) << i;
    }
    EXPECT_EQ(beside.cues[0].text, "Fish &amp; chips &lt;cheap&gt;");
}

TEST_F(RecorderCaptions, WithoutAFinalCaptionTheMp4HasNoTextTrack)
{
    ASSERT_EQ(startRecording("quiet.mp4"), MethodResult::success(Value()));
    letTimePass(500);
    // Words still being recognised at the stop make no cue.
    channels->recorder()->noteCaption("unfinished", false);
    letTimePass(300);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    EXPECT_EQ(stopped.value["vtt"], Value());
    const QString mp4 = *stopped.value["mp4"].toText();
    EXPECT_TRUE(subtitleStreams(mp4).empty());
    EXPECT_EQ(decodeErrors(mp4).toStdString(), "");
}
