// SPDX-License-Identifier: GPL-3.0-or-later
// Chapters of real recordings: the stage changes colour at each switch, so every chapter's
// start can be checked against the first frame that shows the switch, and the MP4's
// chapters (ffprobe) against the chapters file (ffprobe's WebVTT demuxer).
#include "../transcript/vttprobe.h"
#include "mediaprobe.h"
#include "recorderfixture.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using namespace orvanta::channel;
using namespace orvanta::test;

namespace {

constexpr double kFrame = 1.0 / 30;

struct ProbedChapter {
    double start = 0;
    double end = 0;
    QString title;
};

std::vector<ProbedChapter> mp4Chapters(const QString &path)
{
    QProcess p;
    p.start("ffprobe", { "-v", "error", "-show_chapters", "-of", "json", path });
    p.waitForFinished(60000);
    std::vector<ProbedChapter> chapters;
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const auto &v : root["chapters"].toArray()) {
        const QJsonObject c = v.toObject();
        chapters.push_back({ c["start_time"].toString().toDouble(), c["end_time"].toString().toDouble(),
            c["tags"].toObject()["title"].toString() });
    }
    return chapters;
}

// The time of every frame with the colour at the stage's top right corner (white area of
// the scene), decoded small.
std::vector<std::pair<double, QColor>> cornerColours(const QString &path)
{
    std::vector<double> times = frameTimes(path);
    std::sort(times.begin(), times.end());
    QProcess p;
    p.start("ffmpeg", { "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-enc_time_base:v",
                          "1:1000000", "-vf", "scale=32:20", "-f", "rawvideo", "-pix_fmt", "rgb24", "-" });
    p.waitForFinished(120000);
    const QByteArray bytes = p.readAllStandardOutput();
    const int frameBytes = 32 * 20 * 3;
    std::vector<std::pair<double, QColor>> colours;
    if (bytes.size() != qsizetype(times.size()) * frameBytes) {
        ADD_FAILURE() << "decoded " << bytes.size() / frameBytes << " frames of " << times.size();
        return colours;
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto *px = reinterpret_cast<const uchar *>(bytes.constData()) + i * frameBytes + (3 * 32 + 28) * 3;
        colours.emplace_back(times[i], QColor(px[0], px[1], px[2]));
    }
    return colours;
}

// The time of the first frame showing colour, or -1.
double firstFrameWith(const std::vector<std::pair<double, QColor>> &frames, QColor colour)
{
    for (const auto &[t, c] : frames)
        if (near(c, colour))
            return t;
    return -1;
}

class RecorderChapters : public RecorderFixture {
protected:
    // The stage shows another slot: its colour changes and the chapter is marked.
    void show(const QString &key, const QString &title, QColor colour = QColor())
    {
        if (colour.isValid())
            window->rootObject()->setProperty("color", colour);
        const MethodResult marked = call("chapter", ValueMap { { "key", key }, { "title", title } });
        ASSERT_EQ(marked, MethodResult::success(Value()));
    }

    // The chapters in the MP4 and in the chapters file beside it, which must agree.
    std::vector<ProbedChapter> chaptersOf(const MethodResult &stopped)
    {
        const QString mp4 = *stopped.value["mp4"].toText();
        const std::optional<QString> vtt = stopped.value["chapters"].toText();
        EXPECT_TRUE(vtt.has_value());
        EXPECT_TRUE(vtt && vtt->endsWith(".chapters.vtt") && QFileInfo(*vtt).dir() == QFileInfo(mp4).dir());
        const std::vector<ProbedChapter> chapters = mp4Chapters(mp4);
        EXPECT_EQ(stopped.value["chapterCount"], Value(std::int64_t(chapters.size())));
        const VttProbe cues = probeVtt(vtt.value_or(QString()));
        EXPECT_TRUE(cues.ok) << cues.error.toStdString();
        EXPECT_EQ(cues.cues.size(), chapters.size());
        for (std::size_t i = 0; i < std::min(cues.cues.size(), chapters.size()); ++i) {
            EXPECT_NEAR(cues.cues[i].start, chapters[i].start, 0.0015) << i;
            // The MP4's last chapter ends with the file, which shows the stop's frame for a
            // millisecond more.
            EXPECT_NEAR(cues.cues[i].end, chapters[i].end, i + 1 == chapters.size() ? 0.003 : 0.0015) << i;
            EXPECT_EQ(cues.cues[i].text, chapters[i].title) << i;
        }
        // The last chapter ends with the recording.
        if (!chapters.empty()) {
            EXPECT_NEAR(chapters.back().end, stopped.value["durationMs"].toInt().value_or(0) / 1000.0, 0.003);
        }
        return chapters;
    }
};

} // namespace

TEST_F(RecorderChapters, TwoSwitchesAroundAPauseGiveThreeChaptersOnTheVideosTimeline)
{
    const QColor demo("#00c8ff");
    const QColor questions("#ff00c8");
    ASSERT_EQ(startRecording("chapters.mp4"), MethodResult::success(Value()));
    show("s1", "Intro");
    letTimePass(2500);
    // Active time between the two switches: each call took effect between its sending and
    // its answer, which a busy machine may give late.
    QElapsedTimer clock;
    clock.start();
    show("s2", "Démo", demo);
    const qint64 demoAnswered = clock.elapsed();
    letTimePass(1000);
    const qint64 pauseSent = clock.elapsed();
    ASSERT_EQ(call("pause"), MethodResult::success(Value()));
    const qint64 pauseAnswered = clock.elapsed();
    letTimePass(2000);
    const qint64 resumeSent = clock.elapsed();
    ASSERT_EQ(call("resume"), MethodResult::success(Value()));
    const qint64 resumeAnswered = clock.elapsed();
    letTimePass(1500);
    const qint64 questionsSent = clock.elapsed();
    show("s3", "Questions", questions);
    const qint64 questionsAnswered = clock.elapsed();
    const qint64 least = (pauseSent - demoAnswered) + (questionsSent - resumeAnswered);
    const qint64 most = pauseAnswered + (questionsAnswered - resumeSent);
    letTimePass(1000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const std::vector<ProbedChapter> chapters = chaptersOf(stopped);
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].title, "Intro");
    EXPECT_EQ(chapters[1].title, "Démo");
    EXPECT_EQ(chapters[2].title, "Questions");
    EXPECT_EQ(chapters[0].start, 0.0);
    EXPECT_EQ(chapters[0].end, chapters[1].start);
    EXPECT_EQ(chapters[1].end, chapters[2].start);
    // Each switch begins its chapter within a frame of the first frame that shows it.
    const auto frames = cornerColours(*stopped.value["mp4"].toText());
    const double demoShown = firstFrameWith(frames, demo);
    const double questionsShown = firstFrameWith(frames, questions);
    EXPECT_NEAR(chapters[1].start, demoShown, kFrame) << "first frame " << demoShown;
    EXPECT_NEAR(chapters[2].start, questionsShown, kFrame) << "first frame " << questionsShown;
    // The pause is cut out: far from its 2 s, the middle chapter lasts the active time.
    const double middle = chapters[2].start - chapters[1].start;
    EXPECT_GE(middle, least / 1000.0 - 0.5) << "active " << least << " to " << most << " ms";
    EXPECT_LE(middle, most / 1000.0 + 0.5) << "active " << least << " to " << most << " ms";
}

TEST_F(RecorderChapters, ASwitchWhilePausedBeginsItsChapterAtTheResume)
{
    const QColor demo("#00c8ff");
    QElapsedTimer clock; // the active time before the pause, within the calls' sending and answers
    clock.start();
    ASSERT_EQ(startRecording("paused-switch.mp4"), MethodResult::success(Value()));
    const qint64 started = clock.elapsed();
    show("s1", "Intro");
    letTimePass(2500);
    const qint64 pauseSent = clock.elapsed();
    ASSERT_EQ(call("pause"), MethodResult::success(Value()));
    const qint64 paused = clock.elapsed();
    show("s2", "Demo", demo);
    letTimePass(1500);
    ASSERT_EQ(call("resume"), MethodResult::success(Value()));
    letTimePass(1000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const std::vector<ProbedChapter> chapters = chaptersOf(stopped);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[1].title, "Demo");
    const double demoShown = firstFrameWith(cornerColours(*stopped.value["mp4"].toText()), demo);
    EXPECT_NEAR(chapters[1].start, demoShown, kFrame) << "first frame " << demoShown;
    EXPECT_GE(chapters[1].start, (pauseSent - started) / 1000.0 - 0.5) << "active " << pauseSent - started << " ms at least";
    EXPECT_LE(chapters[1].start, paused / 1000.0 + 0.5) << "active " << paused << " ms at most";
}

TEST_F(RecorderChapters, WithoutSwitchesOneChapterSpansTheRecording)
{
    ASSERT_EQ(startRecording("one.mp4"), MethodResult::success(Value()));
    show("s1", "Only slot");
    recordUntilWritten(1500);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const std::vector<ProbedChapter> chapters = chaptersOf(stopped);
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].title, "Only slot");
    EXPECT_EQ(chapters[0].start, 0.0);
    QFile vtt(*stopped.value["chapters"].toText());
    ASSERT_TRUE(vtt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vtt.readAll().startsWith("WEBVTT\n\n1\n00:00:00.000 --> "));
}

TEST_F(RecorderChapters, ACallerThatMarksNoChapterGetsNone)
{
    ASSERT_EQ(startRecording("none.mp4"), MethodResult::success(Value()));
    EXPECT_EQ(call("chapter", ValueMap { { "key", "s1" } }),
        MethodResult::failure("INVALID_ARGS", "chapter requires a title"));
    recordUntilWritten(500);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok());
    EXPECT_EQ(stopped.value["chapters"], Value());
    EXPECT_EQ(stopped.value["chapterCount"], Value(std::int64_t(0)));
    EXPECT_TRUE(mp4Chapters(*stopped.value["mp4"].toText()).empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.chapters.vtt")));
    // Not recording: a mark is answered and changes nothing.
    EXPECT_EQ(call("chapter", ValueMap { { "title", "Late" } }), MethodResult::success(Value()));
}
