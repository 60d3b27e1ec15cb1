// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone in real recordings: the recorder channel against the real window on the
// test X server, the real QAudioSource on the virtual microphone, files checked with
// ffprobe and ffmpeg.
#include "audioprobe.h"
#include "recorderfixture.h"
#include "support/recordinghelper.h"
#include <orvanta/channel/eventchannel.h>
#include "support/virtualmic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cmath>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvanta::channel;
using namespace orvanta::test;

namespace {

double streamDuration(const QString &file, const QString &type)
{
    return firstStream(probeJson(file), type).value(QStringLiteral("duration")).toString().toDouble();
}

/// When the recording ends in the video: where its last frame stops showing.
double videoEnd(const QString &file)
{
    // Where the last frame stops showing: its start plus its length (cut by the file's edit list).
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                    QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,duration_time"),
                                    QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    double end = 0;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() == 2)
            end = std::max(end, fields[0].toDouble() + fields[1].toDouble());
    }
    return end;
}

/// Presentation times of the video frames whose probe area is brighter than `level`.
std::vector<double> brightFrameTimes(const QString &file, QRect area, double level)
{
    const QByteArray out = runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-an"),
         QStringLiteral("-vf"),
         QStringLiteral("crop=%1:%2:%3:%4,signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-")
             .arg(area.width())
             .arg(area.height())
             .arg(area.x())
             .arg(area.y()),
         QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    std::vector<double> times;
    double pts = 0;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("frame:")) {
            const int at = line.indexOf("pts_time:");
            pts = line.mid(at + 9).trimmed().toDouble();
        } else if (line.startsWith("lavfi.signalstats.YAVG=") && line.mid(23).toDouble() > level) {
            times.push_back(pts);
        }
    }
    return times;
}

/// First 5 ms window louder than level, in seconds.
std::optional<double> onsetSeconds(const std::vector<std::int16_t> &pcm, double level)
{
    for (std::size_t i = 0; i + 240 <= pcm.size(); i += 48) {
        if (rms(pcm, i, 240) > level)
            return double(i) / 48000.0;
    }
    return std::nullopt;
}

class RecordingAudio : public RecorderFixture {
protected:
    void SetUp() override
    {
        if (!VirtualMic::available())
            GTEST_SKIP() << "needs the virtual microphone of scripts/test";
        RecorderFixture::SetUp();
    }

    /// A player that is already running, so a tone written to it starts within ~10 ms.
    void startPlayer() { ASSERT_TRUE(VirtualMic::startPlayer(player)); }
    void playTone(double seconds, double hz = 1000)
    {
        QByteArray tone(int(48000 * seconds) * 2, '\0');
        auto *s = reinterpret_cast<std::int16_t *>(tone.data());
        for (int i = 0; i < int(48000 * seconds); ++i)
            s[i] = std::int16_t(16000 * std::sin(2 * M_PI * hz * i / 48000.0));
        player.write(tone);
        player.waitForBytesWritten();
    }
    void TearDown() override
    {
        if (player.state() != QProcess::NotRunning) {
            player.closeWriteChannel();
            player.waitForFinished();
        }
    }

    QProcess player;
};

} // namespace

TEST_F(RecordingAudio, ASilentMicrophoneIsToldOnceAndSoundEndsIt)
{
    auto stream = orvanta::channel::EventStream::create(messenger.app(), orvanta::channel::names::recorderEvents);
    auto subscription = stream->listen();
    std::vector<Value> events;
    QObject::connect(subscription.get(), &orvanta::channel::EventSubscription::event, [&](const Value &e) { events.push_back(e); });
    // The test microphone's noise bed (about -50 dBFS) is muted meanwhile.
    QProcess list;
    list.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs") });
    list.waitForFinished();
    QStringList bed;
    for (const QByteArray &line : list.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            bed << QString::fromLatin1(line.split('\t').value(0));
    struct Unmute {
        QStringList ids;
        ~Unmute()
        {
            for (const QString &id : ids)
                QProcess::execute(QStringLiteral("pactl"), { QStringLiteral("set-sink-input-mute"), id, QStringLiteral("0") });
        }
    } unmute { bed };
    for (const QString &id : bed)
        ASSERT_EQ(QProcess::execute(QStringLiteral("pactl"), { QStringLiteral("set-sink-input-mute"), id, QStringLiteral("1") }), 0);
    startPlayer();
    // A room so quiet the microphone reads -70 dBFS: a noise floor peaking at 10 of 32768.
    auto noise = [](double seconds) {
        QByteArray bytes(int(48000 * seconds) * 2, '\0');
        auto *s = reinterpret_cast<std::int16_t *>(bytes.data());
        std::uint32_t state = 1;
        for (int i = 0; i < int(48000 * seconds); ++i) {
            state = state * 1664525u + 1013904223u;
            s[i] = std::int16_t(int(state >> 16) % 21 - 10);
        }
        return bytes;
    };
    player.write(noise(14));
    // From the moment the start is sent: the audio cannot begin earlier, and a busy machine
    // may answer the start late.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(startRecording("quiet.mp4"), MethodResult::success(Value()));
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }, 30000)) << "no event after 30 s of a silent microphone";
    const qint64 after = clock.elapsed();
    EXPECT_GE(after, 9800);
    ASSERT_EQ(events[0]["event"], Value("microphoneSilent"));
    EXPECT_TRUE(events[0]["device"].toText().has_value());
    playTone(1.0);
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }, 30000)) << "no event when sound returned";
    EXPECT_EQ(events[1]["event"], Value("microphoneSound"));
    letTimePass(500); // no third event meanwhile
    ASSERT_TRUE(call("stop").ok());
    EXPECT_EQ(events.size(), 2u) << "told once per recording";
}

TEST_F(RecordingAudio, SpeechGoesIntoTheTrackAndTheSidecar)
{
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, {QStringLiteral("Welcome to the quarterly review."),
                                             QStringLiteral("Revenue grew in every region.")}));
    ASSERT_EQ(startRecording("talk.mp4", {{"audioSidecar", true}}), MethodResult::success(Value()));
    setAnimating(true);
    ASSERT_TRUE(VirtualMic::play(wav));
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString mp4 = dir.filePath("talk.mp4");
    const QString m4a = dir.filePath("talk.m4a");
    EXPECT_EQ(stopped.value["m4a"], Value(m4a));
    EXPECT_FALSE(stopped.value.asMap()->contains("sidecarFailureReason"));

    const QJsonObject probed = probeJson(mp4);
    const QJsonObject audio = firstStream(probed, QStringLiteral("audio"));
    EXPECT_EQ(firstStream(probed, QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(), "hevc");
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), "aac");
    EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), "48000");
    EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 1);
    // The sidecar: an M4A with the very same encoded audio.
    EXPECT_EQ(firstStream(probeJson(m4a), QStringLiteral("video")), QJsonObject{});
    EXPECT_EQ(packetHashes(mp4), packetHashes(m4a));

    const double video = videoEnd(mp4);
    const double track = streamDuration(mp4, QStringLiteral("audio"));
    const double side = streamDuration(m4a, QStringLiteral("audio"));
    std::printf("video ends %.3f s, MP4 audio %.3f s, sidecar %.3f s, durationMs %lld\n", video, track, side,
                static_cast<long long>(stopped.value["durationMs"].toInt().value_or(0)));
    // Within a frame (the last one may start up to a frame late to keep its distance from
    // the one before) and the file's millisecond timescale.
    EXPECT_NEAR(track, video, 1.0 / 30 + 0.005);
    EXPECT_NEAR(side, video, 1.0 / 30 + 0.005);

    const auto played = envelope(readWav(wav), 480);
    int lag = 0;
    const double c = bestCorrelation(played, envelope(decodeAudio(mp4), 480), 300, &lag);
    std::printf("speech envelope correlation %.3f\n", c);
    EXPECT_GT(c, 0.8);
    EXPECT_GT(bestCorrelation(played, envelope(decodeAudio(m4a), 480), 300), 0.8);
}

TEST_F(RecordingAudio, TenSecondPauseLeavesNoGapNorTheAudioOfThePause)
{
    startPlayer();
    // Wall time when each call is sent: a busy machine may answer late, never early.
    QElapsedTimer wall;
    wall.start();
    ASSERT_EQ(startRecording("paused.mp4", {{"audioSidecar", true}}), MethodResult::success(Value()));
    setAnimating(true);
    recordUntilWritten(2000);
    const double pausedAt = wall.elapsed() / 1000.0;
    ASSERT_EQ(call("pause"), MethodResult::success(Value()));
    letTimePass(1000);
    playTone(8.0); // loud, and only while paused
    // The tone has played once the player has drained it; a loaded machine plays it late.
    player.closeWriteChannel();
    ASSERT_TRUE(player.waitForFinished(60000)) << "the tone never finished playing";
    // A second more for the microphone to hand it over, and the pause lasts 10 s at least.
    letTimePass(int(std::max(1000.0, 10000 - (wall.elapsed() / 1000.0 - pausedAt) * 1000)));
    const double resumedAt = wall.elapsed() / 1000.0;
    ASSERT_EQ(call("resume"), MethodResult::success(Value()));
    recordUntilWritten(channels->recorder()->writtenMs() + 2000);
    const double stoppedAt = wall.elapsed() / 1000.0;
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const QString mp4 = dir.filePath("paused.mp4");
    const double video = videoEnd(mp4);
    std::printf("recorded %.2f s of wall time with %.2f s paused; video ends at %.3f s\n", stoppedAt,
                resumedAt - pausedAt, video);
    // The pause is cut out of the video (it would add 10 s)...
    EXPECT_LT(video, stoppedAt - (resumedAt - pausedAt) + 5.0);
    // The video lasts until the stop.
    const double duration = stopped.value["durationMs"].toInt().value_or(0) / 1000.0;
    EXPECT_NEAR(video, duration, 1.0 / 30 + 0.005);
    for (const QString &file : {mp4, dir.filePath("paused.m4a")}) {
        const auto pcm = decodeAudio(file);
        const double seconds = double(pcm.size()) / 48000;
        // ...and out of the audio, with nothing doubled: it lasts as long as the video.
        EXPECT_NEAR(seconds, duration, 1.0 / 30) << qPrintable(file);
        EXPECT_FALSE(onsetSeconds(pcm, 4000)) << qPrintable(file) << ": the pause's tone is in the file";
        // No silent hole: the room's noise floor runs through (an inserted gap decodes to zeros).
        for (std::size_t w = 2400; w + 480 < pcm.size() - 2400; w += 480)
            ASSERT_GT(rms(pcm, w, 480), 5.0) << qPrintable(file) << " silent at " << double(w) / 48000 << " s";
    }
}

namespace {

/// Keeps the host's log lines (Qt messages) while alive.
class MessageLog {
public:
    MessageLog() { s_previous = qInstallMessageHandler(&MessageLog::handle); }
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    bool contains(const QString &fragment) const
    {
        std::lock_guard lock(s_mutex);
        return s_lines.join(u'\n').contains(fragment);
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            std::lock_guard lock(s_mutex);
            s_lines << text;
        }
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

int pactl(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("pactl"), args);
}

} // namespace

TEST_F(RecordingAudio, AMicrophoneThatStopsLeavesSilenceAndTheTrackStillRunsToTheStop)
{
    MessageLog log;
    ASSERT_EQ(startRecording("gap.mp4", {{"audioSidecar", true}}), MethodResult::success(Value()));
    setAnimating(true);
    recordUntilWritten(1500);
    // The source is suspended (as when the server takes it away for a while) and comes back.
    ASSERT_EQ(pactl({QStringLiteral("suspend-source"), QStringLiteral("vmic"), QStringLiteral("1")}), 0);
    letTimePass(2500);
    ASSERT_EQ(pactl({QStringLiteral("suspend-source"), QStringLiteral("vmic"), QStringLiteral("0")}), 0);
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("Microphone is back after")); }, 30000));
    EXPECT_TRUE(log.contains(QStringLiteral("Microphone stopped delivering audio")));
    recordUntilWritten(channels->recorder()->writtenMs() + 1000);
    // Then it goes away again until after the stop. (Unloading the source instead proves
    // nothing here: the server moves the stream to another source, and this process's
    // default input would stay that other one for the tests after it.)
    struct Resume {
        ~Resume() { pactl({QStringLiteral("suspend-source"), QStringLiteral("vmic"), QStringLiteral("0")}); }
    } resume;
    ASSERT_EQ(pactl({QStringLiteral("suspend-source"), QStringLiteral("vmic"), QStringLiteral("1")}), 0);
    letTimePass(2500);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const QString mp4 = dir.filePath("gap.mp4");
    const double video = videoEnd(mp4);
    for (const QString &file : {mp4, dir.filePath("gap.m4a")}) {
        const auto pcm = decodeAudio(file);
        // Silence stands for what the microphone did not deliver: the audio stays as long
        // as the video, and what follows a gap stays in sync.
        EXPECT_NEAR(double(pcm.size()) / 48000, video, 0.1) << qPrintable(file);
    }
}

TEST_F(RecordingAudio, ToneAndFirstWhiteFrameAreWithin40ms)
{
    // The player reads a FIFO that the render thread writes the tone into the moment it
    // has rendered the first white frame, the moment the recorder takes that frame: no
    // event loop between them that a busy machine could hold up.
    const QString fifoPath = dir.filePath(QStringLiteral("tone.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
    // Opened for both ends first, so neither open waits for the other.
    const int fifo = ::open(QFile::encodeName(fifoPath).constData(), O_RDWR);
    ASSERT_GE(fifo, 0);
    player.setStandardInputFile(fifoPath);
    startPlayer();
    QByteArray burst(48000 * 3 / 10 * 2, '\0');
    auto *samples = reinterpret_cast<std::int16_t *>(burst.data());
    for (int i = 0; i < 48000 * 3 / 10; ++i)
        samples[i] = std::int16_t(16000 * std::sin(2 * M_PI * 1000 * i / 48000.0));

    // Black on screen before the recording starts: a frame synchronised black was swapped.
    std::atomic_bool blackSynced{false}, blackShown{false};
    QQuickItem *root = window->rootObject();
    const auto blackSync = QObject::connect(
        window.get(), &QQuickWindow::afterSynchronizing, window.get(),
        [&] { blackSynced = blackSynced || root->property("color").value<QColor>() == QColor(Qt::black); },
        Qt::DirectConnection);
    const auto blackSwap = QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { blackShown = blackSynced.load(); },
        Qt::DirectConnection);
    root->setProperty("color", QColor(Qt::black));
    ASSERT_TRUE(waitUntil([&] { return blackShown.load(); }, 30000));
    QObject::disconnect(blackSync);
    QObject::disconnect(blackSwap);
    ASSERT_EQ(startRecording("sync.mp4"), MethodResult::success(Value()));
    recordUntilWritten(1500);
    std::atomic_bool isWhite{false}, played{false};
    // The GUI thread is blocked while the scene synchronises: reading the item is safe.
    const auto synced = QObject::connect(
        window.get(), &QQuickWindow::afterSynchronizing, window.get(),
        [&] { isWhite = isWhite || root->property("color").value<QColor>() == QColor(Qt::white); },
        Qt::DirectConnection);
    const auto rendered = QObject::connect(
        window.get(), &QQuickWindow::afterRendering, window.get(),
        [&] {
            if (isWhite && !played.exchange(true))
                (void)!::write(fifo, burst.constData(), std::size_t(burst.size()));
        },
        Qt::DirectConnection);
    root->setProperty("color", QColor(Qt::white));
    ASSERT_TRUE(waitUntil([&] { return played.load(); }, 30000));
    // The white frames and the tone reach the file.
    recordUntilWritten(channels->recorder()->writtenMs() + 1500);
    QObject::disconnect(synced);
    QObject::disconnect(rendered);
    ::close(fifo);
    player.kill(); // the tone is in; the player has nothing more to play
    player.waitForFinished();
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok());
    const QString mp4 = dir.filePath("sync.mp4");
    // A patch that is black before and white after (away from the coloured rectangles).
    const auto white = brightFrameTimes(mp4, QRect(1300, 100, 32, 32), 200);
    ASSERT_FALSE(white.empty());
    const auto tone = onsetSeconds(decodeAudioOnTimeline(mp4), 4000);
    ASSERT_TRUE(tone);
    const double offsetMs = (*tone - white.front()) * 1000;
    std::printf("first white frame %.3f s, tone onset %.3f s: A/V offset %.1f ms\n", white.front(), *tone, offsetMs);
    EXPECT_LT(std::abs(offsetMs), 40.0);
}

// Runs in a child process whose PulseAudio server does not exist.
TEST_F(RecorderFixture, NoMicrophoneChild)
{
    if (qEnvironmentVariable("ORVANTA_AUDIO_NO_MIC_CHILD").isEmpty())
        GTEST_SKIP() << "only as the child of RecordingAudio.SidecarWithoutMicrophone";
    ASSERT_EQ(startRecording("nomic.mp4", {{"audioSidecar", true}}), MethodResult::success(Value()));
    recordUntilWritten(1000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok());
    EXPECT_TRUE(stopped.value.asMap()->contains("m4a"));
    EXPECT_EQ(stopped.value["m4a"], Value());
    EXPECT_EQ(stopped.value["sidecarFailureReason"], Value(QStringLiteral("microphone not available")));
    EXPECT_EQ(firstStream(probeJson(dir.filePath("nomic.mp4")), QStringLiteral("audio")), QJsonObject{});
    EXPECT_FALSE(QFile::exists(dir.filePath("nomic.m4a")));
}

TEST_F(RecordingAudio, SidecarWithoutMicrophone)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_AUDIO_NO_MIC_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RecorderFixture.NoMicrophoneChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(out);
    EXPECT_TRUE(err.contains(QStringLiteral("Mic unavailable or not authorized — recording video-only"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("Sidecar requested but microphone is not authorized — skipping")))
        << qPrintable(err);
}

TEST(RecorderAudioCrash, KilledRecordingLeavesPlayableMp4AndM4a)
{
    if (!VirtualMic::available())
        GTEST_SKIP() << "needs the virtual microphone of scripts/test";
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.mp4");
    QProcess helper;
    QByteArray out;
    ASSERT_TRUE(startRecordingHelper(helper, QStringLiteral(ORVANTA_CRASH_HELPER), {path, QStringLiteral("sidecar")}, out));
    // About 4 s recorded, 3 s of it on disk: a loaded machine writes later.
    ASSERT_TRUE(waitForProgress(helper, out, [](const HelperProgress &p) { return p.elapsedMs >= 4000 && p.writtenMs >= 3000; }))
        << out.right(200).toStdString();
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished());
    for (const QString &file : {path, dir.filePath("killed.m4a")}) {
        int code = -1;
        const auto pcm = decodeAudio(file, &code);
        EXPECT_EQ(code, 0) << qPrintable(file);
        // All but about the last second or two.
        EXPECT_GT(double(pcm.size()) / 48000, 2.0) << qPrintable(file);
    }
    EXPECT_FALSE(firstStream(probeJson(path), QStringLiteral("video")).isEmpty());
}
