// SPDX-License-Identifier: GPL-3.0-or-later
// The MP4 audio track and the M4A sidecar written from synthetic microphone buffers,
// checked with ffprobe and ffmpeg.
#include "audiotestsupport.h"
#include "audioprobe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <csignal>

using namespace orvanta::host;
using namespace orvanta::test;

namespace {

/// A microphone that is only as present as the test says; buffers are pushed by hand.
struct SyntheticMicrophone : MicrophoneSource {
    bool authorised = true;
    Callback callback;
    bool isAuthorised() override { return authorised; }
    std::optional<QString> configure(Callback cb) override
    {
        callback = std::move(cb);
        return std::nullopt;
    }
    void start() override {}
    void stop() override {}
};

/// 20 ms buffers of a continuous sine whose phase follows the sample index.
SampleBuffer sine(std::int64_t ptsTicks, std::int64_t firstIndex, int frames = 960, double hz = 440, double amp = 8000)
{
    auto s = std::make_shared<std::vector<std::int16_t>>(std::size_t(frames));
    for (int i = 0; i < frames; ++i)
        (*s)[std::size_t(i)] = std::int16_t(amp * std::sin(2 * M_PI * hz * double(firstIndex + i) / kMicrophoneRate));
    return {MediaTime(ptsTicks, kMicrophoneRate), s};
}

/// Log lines of the audio category.
struct LogCapture {
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "orvanta.recorder.audio")
            lines << text;
        fprintf(stderr, "%s\n", qPrintable(text));
    }
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler(handler);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

constexpr std::int64_t kT0 = 1000 * kMicrophoneRate;

/// ffmpeg plays the last AAC frame whole; the container's duration is exact (checked apart).
void expectDecodedLength(const std::vector<std::int16_t> &pcm, double samples, const QString &file)
{
    EXPECT_GE(double(pcm.size()), samples) << qPrintable(file);
    EXPECT_LT(double(pcm.size()), samples + 1024) << qPrintable(file);
}

double probedDuration(const QString &file)
{
    return firstStream(probeJson(file), QStringLiteral("audio")).value(QStringLiteral("duration")).toString().toDouble();
} // host time of the first frame: 1000 s

struct Fixture {
    QTemporaryDir dir;
    SyntheticMicrophone *mic = new SyntheticMicrophone;
    AudioRecording rec;
    explicit Fixture(bool share = true) : rec(std::unique_ptr<MicrophoneSource>(mic), share) {}
    QString mp4() const { return dir.filePath(QStringLiteral("2024-03-05_09-07-02.mp4")); }
    QString m4a() const { return dir.filePath(QStringLiteral("2024-03-05_09-07-02.m4a")); }
    void firstFrameAt(std::int64_t ticks, MediaTime offset = MediaTime::zero())
    {
        rec.video.set({true, false, true, MediaTime(ticks, kMicrophoneRate).convertedTo(MediaTime::kNanoseconds), offset});
    }
    /// Pushes `seconds` of 20 ms sine buffers starting at host tick `at`, sample index `index`.
    void push(std::int64_t at, std::int64_t index, double seconds)
    {
        const int n = int(seconds * 50);
        for (int i = 0; i < n; ++i)
            mic->callback(sine(at + i * 960, index + i * 960));
    }
};

} // namespace

TEST(AudioFiles, SidecarPathReplacesTheLastExtension)
{
    EXPECT_EQ(M4aSidecar::pathFor(QStringLiteral("/r/recordings/2024-03-05_09-07-02.mp4")),
              QStringLiteral("/r/recordings/2024-03-05_09-07-02.m4a"));
    EXPECT_EQ(M4aSidecar::pathFor(QStringLiteral("/r/a.b/talk.final.mp4")), QStringLiteral("/r/a.b/talk.final.m4a"));
    EXPECT_EQ(M4aSidecar::pathFor(QStringLiteral("/r/a.b/talk")), QStringLiteral("/r/a.b/talk.m4a"));
}

TEST(AudioFiles, TrackAndSidecarHoldTheSameEncodedAudio)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    f.push(kT0, 0, 3.0);
    const auto m4a = f.rec.stop();
    ASSERT_EQ(m4a, f.m4a());
    EXPECT_EQ(f.rec.audio->sidecarFailureReason(), std::nullopt);

    for (const QString &file : {f.mp4(), f.m4a()}) {
        const QJsonObject a = firstStream(probeJson(file), QStringLiteral("audio"));
        EXPECT_EQ(a.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac")) << qPrintable(file);
        EXPECT_EQ(a.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("48000"));
        EXPECT_EQ(a.value(QStringLiteral("channels")).toInt(), 1);
        EXPECT_NEAR(a.value(QStringLiteral("bit_rate")).toString().toDouble(), 128000, 30000);
        EXPECT_NEAR(a.value(QStringLiteral("duration")).toString().toDouble(), 3.0, 0.001);
        expectDecodedLength(decodeAudio(file), 3.0 * kMicrophoneRate, file);
    }
    // Encoded once: the very same packets in both files.
    const QStringList a = packetHashes(f.mp4());
    EXPECT_GT(a.size(), 100);
    EXPECT_EQ(a, packetHashes(f.m4a()));
    EXPECT_EQ(f.rec.audio->encodedBuffers(), 150);
    // The sidecar is an M4A.
    QFile file(f.m4a());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(12).mid(8, 4), QByteArray("M4A "));
    // The MP4's audio reaches its last observed time.
    EXPECT_EQ(f.rec.video.lastObserved, MediaTime(kT0 + 3 * kMicrophoneRate, kMicrophoneRate));
}

TEST(AudioFiles, WithoutSharingBothFilesGetEqualAudioFromTwoEncoders)
{
    Fixture f(false);
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    f.push(kT0, 0, 1.0);
    ASSERT_TRUE(f.rec.stop());
    EXPECT_EQ(f.rec.audio->encodedBuffers(), 100);
    EXPECT_EQ(packetHashes(f.mp4()), packetHashes(f.m4a()));
}

TEST(AudioFiles, AudioBeforeTheFirstFrameIsInNeitherFile)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    // Loud 2 kHz for a second before the first frame: the video session has not started.
    for (int i = 0; i < 50; ++i)
        f.mic->callback(sine(kT0 - kMicrophoneRate + i * 960, i * 960, 960, 2000, 20000));
    // The first frame comes 0.5 s later; audio from then on.
    f.firstFrameAt(kT0 + kMicrophoneRate / 2);
    f.push(kT0 + kMicrophoneRate / 2, 0, 1.0);
    ASSERT_TRUE(f.rec.stop());
    for (const QString &file : {f.mp4(), f.m4a()}) {
        const auto pcm = decodeAudio(file);
        expectDecodedLength(pcm, 1.0 * kMicrophoneRate, file);
        EXPECT_NEAR(probedDuration(file), 1.0, 0.001) << qPrintable(file);
        // Nothing as loud as the tone before the frame.
        EXPECT_LT(rms(pcm, 0, pcm.size()), 8000.0) << qPrintable(file);
    }
}

TEST(AudioFiles, TenSecondPauseLeavesNoGapAndNoOverlap)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    f.push(kT0, 0, 1.0);
    f.rec.video.set({true, true, true, MediaTime(kT0, kMicrophoneRate), MediaTime::zero()});
    // Paused: the microphone still delivers, nothing is written.
    f.push(kT0 + kMicrophoneRate, 48000, 10.0);
    // Resumed after 10 s measured on the host clock in nanoseconds (with 3 µs of jitter).
    f.rec.video.set({true, false, true, MediaTime(kT0, kMicrophoneRate), MediaTime::fromNanoseconds(10'000'003'000)});
    // The sine continues where it stopped before the pause.
    f.push(kT0 + 11 * kMicrophoneRate, 48000, 1.0);
    ASSERT_TRUE(f.rec.stop());
    for (const QString &file : {f.mp4(), f.m4a()}) {
        auto pcm = decodeAudio(file);
        EXPECT_NEAR(probedDuration(file), 2.0, 0.001) << qPrintable(file);
        expectDecodedLength(pcm, 2.0 * kMicrophoneRate, file);
        pcm.resize(std::min<std::size_t>(pcm.size(), 2 * kMicrophoneRate));
        // No silent hole and no doubled audio: the decoded signal is the one continuous sine.
        std::vector<float> expected(pcm.size()), got(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            expected[i] = float(8000 * std::sin(2 * M_PI * 440 * double(i) / kMicrophoneRate));
            got[i] = pcm[i];
        }
        for (std::size_t w = 0; w + 4800 <= pcm.size(); w += 4800) {
            const std::vector<float> a(expected.begin() + long(w), expected.begin() + long(w + 4800));
            const std::vector<float> b(got.begin() + long(w), got.begin() + long(w + 4800));
            int lag = 0;
            EXPECT_GT(bestCorrelation(a, b, 2, &lag), 0.98) << qPrintable(file) << " at " << w;
            EXPECT_EQ(lag, 0) << qPrintable(file) << " at " << w;
        }
    }
    EXPECT_EQ(f.rec.video.lastObserved, MediaTime(kT0 + 2 * kMicrophoneRate, kMicrophoneRate));
}

TEST(AudioFiles, OverlappingBuffersAreMovedInBothFiles)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    // Every buffer claims to start 5 ms before the previous one ended.
    for (int i = 0; i < 50; ++i)
        f.mic->callback(sine(kT0 + i * (960 - 240), i * 960));
    ASSERT_TRUE(f.rec.stop());
    for (const QString &file : {f.mp4(), f.m4a()})
        EXPECT_NEAR(probedDuration(file), 1.0, 0.001) << qPrintable(file);
    EXPECT_EQ(packetHashes(f.mp4()), packetHashes(f.m4a()));
}

TEST(AudioFiles, SidecarWithoutMicrophone)
{
    LogCapture log;
    Fixture f;
    f.mic->authorised = false;
    f.rec.start(f.mp4(), true);
    EXPECT_FALSE(f.rec.audio->hasAudioTrack());
    EXPECT_EQ(f.rec.stop(), std::nullopt);
    EXPECT_EQ(f.rec.audio->sidecarFailureReason(), QStringLiteral("microphone not available"));
    EXPECT_TRUE(LogCapture::lines.contains(QStringLiteral("Mic unavailable or not authorized — recording video-only")));
    EXPECT_TRUE(LogCapture::lines.contains(QStringLiteral("Sidecar requested but microphone is not authorized — skipping")));
    EXPECT_FALSE(QFile::exists(f.m4a()));
}

TEST(AudioFiles, SidecarWithoutAnySample)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    EXPECT_EQ(f.rec.stop(), std::nullopt);
    EXPECT_EQ(f.rec.audio->sidecarFailureReason(), QStringLiteral("sidecar writer status: 1"));
    EXPECT_TRUE(QFile::exists(f.m4a())); // left unfinished on disk
}

TEST(AudioFiles, AnExistingSidecarFileIsNeverOverwritten)
{
    LogCapture log;
    Fixture f;
    {
        QFile earlier(f.m4a());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier recording");
    }
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    f.push(kT0, 0, 1.0);
    EXPECT_EQ(f.rec.stop(), std::nullopt);
    const QString reason = f.rec.audio->sidecarFailureReason().value_or(QString());
    EXPECT_EQ(reason, QStringLiteral("a file already exists at ") + f.m4a());
    EXPECT_TRUE(LogCapture::lines.contains(QStringLiteral("Sidecar setup failed (primary continues): ") + reason));
    QFile earlier(f.m4a());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier recording"));
    // The MP4 has its audio all the same.
    EXPECT_NEAR(probedDuration(f.mp4()), 1.0, 0.001);
}

TEST(AudioFiles, ReasonsAreResetForTheNextRecording)
{
    Fixture f;
    f.rec.start(f.mp4(), true);
    f.firstFrameAt(kT0);
    f.rec.stop();
    ASSERT_TRUE(f.rec.audio->sidecarFailureReason());
    f.rec.audio->reset();
    EXPECT_FALSE(f.rec.audio->sidecarFailureReason());
    EXPECT_FALSE(f.rec.audio->sidecarRequested());
}

// Runs in a child process: records in real time until it is killed.
TEST(AudioCrash, Child)
{
    const QString dir = qEnvironmentVariable("ORVANTA_AUDIO_CRASH_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only as the child of KilledRecordingLeavesPlayableFiles";
    auto *mic = new SyntheticMicrophone;
    AudioRecording rec{std::unique_ptr<MicrophoneSource>(mic)};
    rec.start(dir + QStringLiteral("/crash.mp4"), true);
    rec.video.set({true, false, true, MediaTime(kT0, kMicrophoneRate), MediaTime::zero()});
    for (int i = 0;; ++i) {
        mic->callback(sine(kT0 + i * 960, i * 960));
        if (i == 150)
            fprintf(stdout, "recording\n"), fflush(stdout);
        if (i == 225)
            fprintf(stdout, "4.5 s recorded\n"), fflush(stdout);
        QThread::msleep(20); // a microphone's pace
    }
}

TEST(AudioCrash, KilledRecordingLeavesPlayableFiles)
{
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_AUDIO_CRASH_DIR"), dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AudioCrash.Child")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains("recording") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("recording"));
    while (!out.contains("4.5 s recorded") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("4.5 s recorded"));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    for (const QString &name : {QStringLiteral("crash.mp4"), QStringLiteral("crash.m4a")}) {
        int code = -1;
        const auto pcm = decodeAudio(dir.filePath(name), &code);
        EXPECT_EQ(code, 0) << qPrintable(name);
        // Everything but about the last second survives.
        EXPECT_GT(double(pcm.size()), 2.5 * kMicrophoneRate) << qPrintable(name);
        EXPECT_GT(rms(pcm, 0, pcm.size()), 3000.0) << qPrintable(name);
    }
}
