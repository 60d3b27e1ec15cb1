// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's audio side with the real microphone path: QAudioSource on the private
// PulseAudio server of scripts/testenv.sh, fed with flite speech and test tones.
#include "audio/recordermicrophone.h"
#include "audiotestsupport.h"
#include "audioprobe.h"
#include "support/virtualmic.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>

using namespace orvanta::host;
using namespace orvanta::test;

namespace {

std::int64_t hostNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The first 5 ms window whose level rises well above the noise floor, in samples.
std::optional<std::size_t> onset(const std::vector<std::int16_t> &pcm, double level)
{
    for (std::size_t i = 0; i + 240 <= pcm.size(); i += 48) {
        if (rms(pcm, i, 240) > level)
            return i;
    }
    return std::nullopt;
}

class AudioVmic : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!VirtualMic::available())
            GTEST_SKIP() << "needs the virtual microphone of scripts/testenv.sh";
    }

    /// A recording whose first video frame is taken now, as the window recorder would.
    void startRecording(AudioRecording &rec, const QString &mp4, bool sidecar)
    {
        rec.start(mp4, sidecar);
        ASSERT_TRUE(rec.audio->hasAudioTrack());
        firstFrameNs = hostNowNs();
        rec.video.set({true, false, true, MediaTime::fromNanoseconds(firstFrameNs), MediaTime::zero()});
    }

    QTemporaryDir dir;
    std::int64_t firstFrameNs = 0;
};

} // namespace

TEST_F(AudioVmic, SpeechReachesTheTrackAndTheSidecar)
{
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, {QStringLiteral("Welcome to the quarterly review."),
                                             QStringLiteral("Revenue grew in every region.")}));
    AudioRecording rec{std::make_unique<RecorderMicrophone>()};
    const QString mp4 = dir.filePath(QStringLiteral("talk.mp4"));
    startRecording(rec, mp4, true);
    ASSERT_TRUE(VirtualMic::play(wav));
    const std::int64_t stopNs = hostNowNs();
    const auto m4a = rec.stop();
    ASSERT_EQ(m4a, dir.filePath(QStringLiteral("talk.m4a")));
    EXPECT_EQ(rec.audio->sidecarFailureReason(), std::nullopt);

    const QJsonObject a = firstStream(probeJson(mp4), QStringLiteral("audio"));
    EXPECT_EQ(a.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(a.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("48000"));
    EXPECT_EQ(a.value(QStringLiteral("channels")).toInt(), 1);
    EXPECT_EQ(packetHashes(mp4), packetHashes(*m4a)); // the same audio, encoded once

    // The track lasts as long as the recording did (up to the stop, within a frame).
    const double recorded = double(stopNs - firstFrameNs) / 1e9;
    const double track = a.value(QStringLiteral("duration")).toString().toDouble();
    const double audioEnd = rec.video.lastObserved.seconds() - double(firstFrameNs) / 1e9;
    std::printf("recording %.3f s, audio track %.3f s, audio end %.3f s after the first frame\n", recorded, track,
                audioEnd);
    EXPECT_NEAR(audioEnd, recorded, 1.0 / 30);

    // What was recorded follows the speech that was played: compare loudness envelopes.
    const auto played = envelope(readWav(wav), 480);
    const auto got = envelope(decodeAudio(mp4), 480);
    int lag = 0;
    const double c = bestCorrelation(played, got, 100, &lag);
    std::printf("speech envelope correlation %.3f at a lag of %d ms\n", c, lag * 10);
    EXPECT_GT(c, 0.8);
    const auto side = envelope(decodeAudio(*m4a), 480);
    EXPECT_GT(bestCorrelation(played, side, 100), 0.8);
}

TEST_F(AudioVmic, ToneOnsetMatchesTheHostTimeItWasPlayed)
{
    QProcess player;
    ASSERT_TRUE(VirtualMic::startPlayer(player));
    AudioRecording rec{std::make_unique<RecorderMicrophone>()};
    const QString mp4 = dir.filePath(QStringLiteral("sync.mp4"));
    startRecording(rec, mp4, true);
    letTimePass(1500);
    // Three tones, each handed to the server at a known host time. The player itself may be
    // late on a loaded machine (never early), so the earliest offset is the recorder's own.
    QByteArray tone(48000 / 10 * 2, '\0');
    auto *s = reinterpret_cast<std::int16_t *>(tone.data());
    for (int i = 0; i < 48000 / 10; ++i)
        s[i] = std::int16_t(16000 * std::sin(2 * M_PI * 1000 * i / 48000.0));
    std::vector<std::int64_t> toneNs;
    for (int k = 0; k < 3; ++k) {
        toneNs.push_back(hostNowNs());
        player.write(tone);
        player.waitForBytesWritten();
        letTimePass(1000);
    }
    // The microphone has delivered well past the last tone: a loaded machine delivers late.
    const double until = double(toneNs.back()) / 1e9 + 0.7;
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(rec.video.mutex);
            return rec.video.lastObserved.seconds() >= until;
        },
        30000));
    rec.stop();
    player.closeWriteChannel();
    player.waitForFinished();

    // The MP4's timeline starts at the first frame.
    const auto pcm = decodeAudio(mp4);
    double best = 1e9;
    for (const std::int64_t t : toneNs) {
        const double expected = double(t - firstFrameNs) / 1e9 * kMicrophoneRate;
        const std::size_t from = std::size_t(std::max(0.0, expected - 0.3 * kMicrophoneRate));
        const std::vector<std::int16_t> part(pcm.begin() + long(std::min(from, pcm.size())),
                                             pcm.begin() + long(std::min(from + std::size_t(0.7 * kMicrophoneRate), pcm.size())));
        const auto at = onset(part, 4000);
        ASSERT_TRUE(at);
        const double offsetMs = (double(from + *at) - expected) / kMicrophoneRate * 1000;
        std::printf("tone onset in the file minus the host time it was played: %.1f ms\n", offsetMs);
        best = std::min(best, offsetMs);
    }
    EXPECT_LT(std::abs(best), 40.0);
    // The sidecar holds the tone too.
    EXPECT_TRUE(onset(decodeAudio(dir.filePath(QStringLiteral("sync.m4a"))), 4000));
}

// Runs in a child process whose PulseAudio server does not exist: no microphone at all.
TEST(AudioNoMic, Child)
{
    if (qEnvironmentVariable("ORVANTA_AUDIO_NO_MIC_CHILD").isEmpty())
        GTEST_SKIP() << "only as the child of AudioVmic.WithoutAnyMicrophoneTheSidecarIsSkipped";
    QTemporaryDir dir;
    AudioRecording rec{std::make_unique<RecorderMicrophone>()};
    rec.start(dir.filePath(QStringLiteral("a.mp4")), true);
    EXPECT_FALSE(rec.audio->hasAudioTrack());
    EXPECT_EQ(rec.stop(), std::nullopt);
    EXPECT_EQ(rec.audio->sidecarFailureReason(), QStringLiteral("microphone not available"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.m4a"))));
}

TEST_F(AudioVmic, WithoutAnyMicrophoneTheSidecarIsSkipped)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_AUDIO_NO_MIC_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AudioNoMic.Child")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(out);
    EXPECT_TRUE(err.contains(QStringLiteral("Mic unavailable or not authorized — recording video-only"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("Sidecar requested but microphone is not authorized — skipping")))
        << qPrintable(err);
}
