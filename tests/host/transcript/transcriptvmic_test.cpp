// SPDX-License-Identifier: GPL-3.0-or-later
// The caption transcript of a real recording: the host window records while the virtual
// microphone speaks and the recogniser captions it; the .vtt beside the MP4 is read back
// through ffprobe and compared with the speech, the video and the live captions.
#include "mediaprobe.h"
#include "recorderfixture.h"
#include "speech/speechrecognizer.h"
#include "support/virtualmic.h"
#include "vttprobe.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <iostream>

using namespace orvanta::channel;
using namespace orvanta::test;
using orvanta::host::SpeechRecognizer;

namespace {

const QStringList kBefore = {
    QStringLiteral("Good morning everyone and thank you for joining this call."),
    QStringLiteral("Today I will walk you through the results of the last quarter."),
};
const QStringList kDuringPause = { QStringLiteral("Seven purple elephants dance quietly behind the curtain.") };
const QStringList kAfter = { QStringLiteral("Let us look at the numbers on the next page.") };

class TranscriptRecording : public RecorderFixture {
protected:
    void SetUp() override
    {
        if (!VirtualMic::available())
            GTEST_SKIP() << "needs the virtual microphone of scripts/testenv.sh (run scripts/test)";
        RecorderFixture::SetUp();
        QObject::connect(
            &channels->speechRecognizer(), &SpeechRecognizer::runFinished, [this](const QString &t) { finals << t; });
    }
    void TearDown() override
    {
        if (channels)
            callOn(names::speech, "stop");
    }
    /// Plays the sentences and waits until the recogniser has finalised them all.
    void say(const QString &name, const QStringList &sentences)
    {
        const QString wav = dir.filePath(name + ".wav");
        ASSERT_TRUE(VirtualMic::makeSpeech(wav, sentences));
        const qsizetype before = finals.size();
        ASSERT_TRUE(VirtualMic::play(wav));
        ASSERT_TRUE(waitUntil([&] { return finals.size() >= before + sentences.size(); }, 30000))
            << finals.join('|').toStdString();
    }
    static QString cueText(const VttProbe &p)
    {
        QStringList texts;
        for (const auto &c : p.cues)
            texts << c.text;
        return texts.join(' ');
    }

    QStringList finals;
};

} // namespace

TEST_F(TranscriptRecording, CaptionsBeforeTheStartAndAPauseGiveCuesOnTheVideosTimeline)
{
    ASSERT_EQ(callOn(names::speech, "start"), MethodResult::success({}));
    ASSERT_EQ(startRecording("talk.mp4"), MethodResult::success(Value()));
    QElapsedTimer sinceStart;
    sinceStart.start();

    ASSERT_NO_FATAL_FAILURE(say("before", kBefore));
    const QStringList liveBefore = finals;
    const double pausedAt = sinceStart.elapsed() / 1000.0;
    ASSERT_EQ(call("pause"), MethodResult::success(Value()));
    ASSERT_NO_FATAL_FAILURE(say("pause", kDuringPause));
    ASSERT_EQ(call("resume"), MethodResult::success(Value()));
    const qsizetype afterIndex = finals.size();
    ASSERT_NO_FATAL_FAILURE(say("after", kAfter));
    const QStringList liveAfter = finals.mid(afterIndex);

    const MethodResult stopped = call("stop");
    ASSERT_EQ(stopped.kind, MethodResult::Kind::Success);
    const QString mp4 = *stopped.value["mp4"].toText();
    const std::optional<QString> vtt = stopped.value["vtt"].toText();
    ASSERT_TRUE(vtt.has_value());
    EXPECT_EQ(QFileInfo(*vtt).completeBaseName(), QFileInfo(mp4).completeBaseName());
    EXPECT_EQ(QFileInfo(*vtt).absolutePath(), QFileInfo(mp4).absolutePath());

    const VttProbe probed = probeVtt(*vtt);
    ASSERT_TRUE(probed.ok) << probed.error.toStdString();
    const double duration = probe(mp4).duration;
    ASSERT_GT(duration, 0);
    ASSERT_GE(probed.cues.size(), 2u);
    double previousEnd = 0;
    for (const ProbedCue &cue : probed.cues) {
        std::cout << cue.start << " --> " << cue.end << "  " << cue.text.toStdString() << "\n";
        EXPECT_GE(cue.start, previousEnd) << "cues in order, not overlapping";
        EXPECT_GT(cue.end, cue.start);
        EXPECT_LE(cue.end, duration + 0.001) << "within the video";
        previousEnd = cue.end;
    }
    std::cout << "video " << duration << " s, paused at about " << pausedAt << " s\n";

    // The words said while paused are not in the transcript; the others are, in order.
    const QString all = cueText(probed);
    EXPECT_LT(wordRecall(wordsOf(kDuringPause.join(' ')), wordsOf(all)), 0.25) << all.toStdString();
    const ProbedCue &last = probed.cues.back();
    EXPECT_GE(wordRecall(wordsOf(liveAfter.join(' ')), wordsOf(last.text)), 0.99) << last.text.toStdString();
    // The recording's clock stood still while paused: the last sentence's cue starts after
    // the first sentences' cues, near where the pause began (flite's gaps are 1.2 s).
    EXPECT_GT(last.start, pausedAt - 3.0);
    EXPECT_LT(probed.cues.front().start, pausedAt);

    // Words: at least as good as the live captions of the same stretches.
    const QStringList spoken = wordsOf((kBefore + kAfter).join(' '));
    const double live = wordRecall(spoken, wordsOf((liveBefore + liveAfter).join(' ')));
    const double written = wordRecall(spoken, wordsOf(all));
    std::cout << "words: live captions " << int(live * 100) << "%, transcript " << int(written * 100) << "%\n";
    EXPECT_GE(written, live - 1e-9);
    EXPECT_GE(written, 0.6);
}

TEST_F(TranscriptRecording, CaptionsStartedDuringTheRecordingAndNoneAtAll)
{
    // No captions: no transcript, and the reply says so.
    ASSERT_EQ(startRecording("quiet.mp4"), MethodResult::success(Value()));
    const QString wav = dir.filePath("unheard.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { QStringLiteral("Nobody is listening to this one.") }));
    ASSERT_TRUE(VirtualMic::play(wav));
    const MethodResult quiet = call("stop");
    ASSERT_EQ(quiet.kind, MethodResult::Kind::Success);
    EXPECT_EQ(quiet.value["vtt"], Value());
    EXPECT_FALSE(QFile::exists(dir.filePath("quiet.vtt")));

    // Captions switched on once the recording runs.
    ASSERT_EQ(startRecording("later.mp4"), MethodResult::success(Value()));
    ASSERT_EQ(callOn(names::speech, "start"), MethodResult::success({}));
    ASSERT_NO_FATAL_FAILURE(say("later", kAfter));
    const MethodResult stopped = call("stop");
    ASSERT_EQ(stopped.kind, MethodResult::Kind::Success);
    ASSERT_EQ(stopped.value["vtt"], Value(dir.filePath("later.vtt")));
    const VttProbe probed = probeVtt(dir.filePath("later.vtt"));
    ASSERT_TRUE(probed.ok) << probed.error.toStdString();
    QStringList spoken;
    for (const QString &f : finals)
        if (!f.trimmed().isEmpty())
            spoken << f.simplified();
    ASSERT_EQ(probed.cues.size(), std::size_t(spoken.size()));
    EXPECT_EQ(cueText(probed), spoken.join(' '));
    EXPECT_LE(probed.cues.back().end, probe(dir.filePath("later.mp4")).duration + 0.001);
}
