// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the recorder's audio path:
//  1. CPU per second of audio: MP4 track only, with the sidecar sharing the encoder, with
//     the sidecar on an encoder of its own, and the ffmpeg command line for comparison.
//  2. A/V offset over a long recording through the virtual microphone (needs
//     scripts/testenv.sh): tone bursts handed to the server at known host times, found
//     again in the file. ORVANTA_AUDIO_DRIFT_SECONDS sets the length (default 60).
#include "media/audiofilewriter.h"
#include "audio/clockcorrector.h"
#include "audio/recordermicrophone.h"
#include "audio/recorderaudio.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>

using namespace orvanta::host;

namespace {

// Pushes 16-bit mono samples through RecorderAudio into an MP4 file and prints what that costs and
// how well the sound stays in place. The cost part drives a NullMic from the measuring thread, so
// the thread's own CPU clock can be read around each run. The drift part records real capture,
// decodes the finished file and compares where each tone was found with when it was sent. In both,
// a mutex guards the Timeline that the recorder's callbacks read and update.
std::int64_t threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// User plus system time of children that have ended and been waited for. A running child adds
// nothing, so a difference is meaningful only after the process has finished.
std::int64_t childrenCpuNs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (std::int64_t(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1'000'000'000 +
           (std::int64_t(u.ru_utime.tv_usec) + u.ru_stime.tv_usec) * 1000;
}

// Monotonic, so a change of the wall clock can't shift a result. The first frame and the tones are
// both stamped with it, which makes their difference a position in the recording.
std::int64_t hostNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Speech-like test audio: a few formant-ish partials swelling like syllables, and noise.
std::vector<std::int16_t> testAudio(int seconds)
{
    std::vector<std::int16_t> s(std::size_t(seconds) * kMicrophoneRate);
    // The fixed seed repeats the same noise on each call, so the compared runs encode identical
    // input.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 100);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kMicrophoneRate;
        // The negative half of the 3.1 Hz sine is cut to zero, which leaves pauses holding only
        // noise between the swells.
        const double syllable = std::max(0.0, std::sin(2 * M_PI * 3.1 * t));
        const double v = syllable * (5000 * std::sin(2 * M_PI * 180 * t) + 2500 * std::sin(2 * M_PI * 720 * t) +
                                     1200 * std::sin(2 * M_PI * 2400 * t));
        // The partials add up to at most 8700, but the noise has no upper limit. Clamping comes
        // before the cast because converting an out-of-range double to an integer is undefined.
        s[i] = std::int16_t(std::clamp(v + noise(rng), -32768.0, 32767.0));
    }
    return s;
}

// A microphone without a device: it keeps the callback it is given, and encodeRun() calls that
// directly with prepared buffers. Nothing arrives by itself, since start() and stop() do nothing.
struct NullMic : MicrophoneSource {
    Callback callback;
    bool isAuthorised() override { return true; }
    std::optional<QString> configure(Callback cb) override
    {
        callback = std::move(cb);
        return std::nullopt;
    }
    void start() override {}
    void stop() override {}
};

// Passes the recorder's encoded packets on to the file writer. The writer is public because the
// callers also add the stream and start and finish the file themselves.
struct Mp4 : AudioPacketOutput {
    explicit Mp4(const QString &path) : writer(path, "mp4") {}
    void writeAudioPacket(const AVPacket *p) override { writer.write(p); }
    AudioFileWriter writer;
};

// State shared with the recorder's two callbacks. Hold the mutex for every access while a
// recording is running, because capture may call from another thread.
struct Timeline {
    std::mutex mutex;
    RecorderTimeline value;
    MediaTime lastObserved = MediaTime::zero();
};

/// Runs the audio of `samples` through one recording; returns the CPU time in ns.
std::int64_t encodeRun(const std::vector<std::int16_t> &samples, const QString &dir, bool sidecar, bool share)
{
    // Numbers the files across calls (run1.mp4, run2.mp4), so no run writes over an earlier one in
    // the same folder.
    static int run = 0;
    const QString mp4 = dir + QStringLiteral("/run%1.mp4").arg(++run);
    // Ownership moves into the recorder below; this plain pointer stays usable for feeding buffers
    // as long as the recorder lives.
    auto *mic = new NullMic;
    Timeline timeline;
    timeline.value = {true, false, true, MediaTime::zero(), MediaTime::zero()};
    RecorderAudio audio(
        std::unique_ptr<MicrophoneSource>(mic),
        [&] {
            std::lock_guard lock(timeline.mutex);
            return timeline.value;
        },
        [&](MediaTime end) {
            // Taking the maximum keeps the observed end from moving backwards when a smaller end
            // is reported later.
            std::lock_guard lock(timeline.mutex);
            timeline.lastObserved = std::max(timeline.lastObserved, end);
        },
        share);
    // Has to come before the feeding loop: the NullMic's callback is empty until configure() has
    // run, and calling an empty std::function throws.
    audio.configureMicrophone();
    Mp4 file(mp4);
    audio.primaryAudioInput(
        true,
        [&](const AVCodecContext *c) {
            file.writer.addStream(c);
            return true;
        },
        file);
    file.writer.start();
    audio.setUpSidecar(sidecar, mp4);
    // Set-up is left out of the figure, while finishing the track and the sidecar is included.
    // Only this thread's time counts.
    const std::int64_t start = threadCpuNs();
    // 20 ms buffers, as the microphone delivers them.
    for (std::size_t i = 0; i + 960 <= samples.size(); i += 960) {
        // 960 samples at 48 kHz are 20 ms, so 120 s make 6000 buffers; a shorter remainder would
        // be dropped. The copy is part of the measured time, in each variant alike.
        auto chunk = std::make_shared<std::vector<std::int16_t>>(samples.begin() + long(i), samples.begin() + long(i + 960));
        // The time is the sample index over the rate: the second buffer starts at 960/48000, or
        // 0.02 s.
        mic->callback(SampleBuffer{MediaTime(std::int64_t(i), kMicrophoneRate), std::move(chunk)});
    }
    // The track ends before the writer is finished, so packets produced at the end still reach an
    // open file.
    audio.stopMicrophoneAndFinishTrack();
    file.writer.finish();
    audio.finishSidecar();
    return threadCpuNs() - start;
}

void cpuFigures()
{
    constexpr int kSeconds = 120;
    const auto samples = testAudio(kSeconds);
    QTemporaryDir dir;
    // The result is thrown away: one-time costs of first use then don't fall on the first row.
    encodeRun(testAudio(5), dir.path(), true, true); // warm up
    // The order matters, because the summary below takes row 0 as the base and rows 1 and 2 as the
    // two sidecar variants.
    struct Row {
        const char *name;
        bool sidecar, share;
    } rows[] = {{"MP4 track only", false, true},
                {"MP4 track + sidecar, encoded once", true, true},
                {"MP4 track + sidecar, encoded twice", true, false}};
    std::printf("audio path CPU per second of audio (%d s of 48 kHz mono, 20 ms buffers, best of 3):\n", kSeconds);
    double figures[3] = {};
    for (int r = 0; r < 3; ++r) {
        // The smallest of three runs is kept, since other load on the machine can only add to the
        // time.
        std::int64_t best = INT64_MAX;
        for (int k = 0; k < 3; ++k)
            best = std::min(best, encodeRun(samples, dir.path(), rows[r].sidecar, rows[r].share));
        // Nanoseconds to milliseconds, then per second of audio: 600,000,000 ns over 120 s gives 5
        // ms.
        figures[r] = double(best) / 1e6 / kSeconds;
        std::printf("  %-38s %6.2f ms\n", rows[r].name, figures[r]);
    }
    // With figures of 4, 5 and 8 ms the sidecar costs 1 ms against 4 ms, so 75 % of its cost is
    // saved.
    std::printf("  sidecar costs %.2f ms/s encoded once vs %.2f ms/s encoded twice: %.0f %% of the sidecar's cost saved\n",
                figures[1] - figures[0], figures[2] - figures[0],
                100.0 * (1.0 - (figures[1] - figures[0]) / (figures[2] - figures[0])));

    // What a user would run instead: the ffmpeg command line, MP4 then M4A.
    const QString raw = dir.filePath(QStringLiteral("in.raw"));
    QFile f(raw);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(samples.data()), qint64(samples.size() * 2));
    f.close();
    // Read before the two runs and subtracted afterwards, so earlier children don't count.
    // QProcess::execute waits for its process, so both runs are complete by the second reading.
    const std::int64_t before = childrenCpuNs();
    for (const char *out : {"cli.mp4", "cli.m4a"}) {
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("s16le"), QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"),
                           QStringLiteral("1"), QStringLiteral("-i"), raw, QStringLiteral("-c:a"), QStringLiteral("aac"),
                           QStringLiteral("-b:a"), QStringLiteral("128k"), dir.filePath(QLatin1String(out))});
    }
    const double cli = double(childrenCpuNs() - before) / 1e6 / kSeconds;
    std::printf("  ffmpeg command line, MP4 + M4A (two runs, process start included) %6.2f ms\n", cli);

    // The microphone's clock correction runs before all of it, sidecar or not: here on a
    // source 700 ppm fast, so it resamples all the time.
    std::int64_t best = INT64_MAX;
    for (int k = 0; k < 3; ++k) {
        // A new corrector for each round, so no round starts with a correction already learned.
        ClockCorrector corrector;
        const std::int64_t start = threadCpuNs();
        for (std::size_t i = 0; i + 960 <= samples.size(); i += 960) {
            auto chunk = std::make_shared<std::vector<std::int16_t>>(samples.begin() + long(i), samples.begin() + long(i + 960));
            // The stamps advance more slowly than the samples: sample 48000 is stamped 47966
            // ticks, as if the source had delivered 700 ppm too many.
            corrector.process(SampleBuffer{MediaTime(std::llround(double(i) / 1.0007), kMicrophoneRate), std::move(chunk)});
        }
        best = std::min(best, threadCpuNs() - start);
    }
    std::printf("  clock correction (libswresample, 700 ppm)                %6.2f ms\n", double(best) / 1e6 / kSeconds);
}

// Finds the first 5 ms window (240 samples) in the range whose RMS level is above 4000, moving on
// by 1 ms (48 samples) at a time. The full tone has an RMS of about 11,300, so a window that only
// partly covers it already counts. The index returned is the window's start, which can therefore
// lie a few milliseconds before the tone. Returns nothing when no window is loud enough or the
// range starts past the end.
std::optional<std::size_t> onset(const std::vector<std::int16_t> &pcm, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i + 240 <= std::min(pcm.size(), to); i += 48) {
        double sum = 0;
        for (std::size_t j = i; j < i + 240; ++j)
            sum += double(pcm[j]) * pcm[j];
        if (std::sqrt(sum / 240) > 4000)
            return i;
    }
    return std::nullopt;
}

void driftFigures()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("A/V offset: skipped (no virtual microphone; run through scripts/bench)\n");
        return;
    }
    // An unset, non-numeric, zero or negative value gives the default, as Qt reads an unusable
    // number as 0.
    const int seconds = qEnvironmentVariableIntValue("ORVANTA_AUDIO_DRIFT_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("ORVANTA_AUDIO_DRIFT_SECONDS")
                            : 60;
    QTemporaryDir dir;
    const QString mp4 = dir.filePath(QStringLiteral("drift.mp4"));
    QProcess player;
    // Asks for a short playback buffer. Its delay is part of each measured offset, but a constant
    // delay cancels out of the drift.
    player.start(QStringLiteral("pacat"), {QStringLiteral("-d"), QStringLiteral("vmic_in"), QStringLiteral("--raw"),
                                           QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                                           QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    player.waitForStarted();
    Timeline timeline;
    auto capture = std::make_unique<RecorderMicrophone>();
    // Kept so the capture's counters can be read after ownership has moved to the recorder.
    RecorderMicrophone *mic = capture.get();
    RecorderAudio audio(
        std::move(capture),
        [&] {
            std::lock_guard lock(timeline.mutex);
            return timeline.value;
        },
        [&](MediaTime end) {
            std::lock_guard lock(timeline.mutex);
            timeline.lastObserved = std::max(timeline.lastObserved, end);
        });
    audio.configureMicrophone();
    Mp4 file(mp4);
    audio.primaryAudioInput(
        true,
        [&](const AVCodecContext *c) {
            file.writer.addStream(c);
            return true;
        },
        file);
    file.writer.start();
    audio.setUpSidecar(false, mp4);
    audio.startMicrophone();
    // The zero point of the recording: the tones' expected positions are counted from here.
    const std::int64_t firstFrameNs = hostNowNs();
    {
        // Capture has already started, so the callbacks may be reading the timeline now.
        std::lock_guard lock(timeline.mutex);
        timeline.value = {true, false, true, MediaTime::fromNanoseconds(firstFrameNs), MediaTime::zero()};
    }
    // 4800 samples of two bytes each, 100 ms. At 1000 Hz that is 100 whole periods, so the burst
    // ends near zero without a click.
    QByteArray tone(4800 * 2, '\0');
    auto *s = reinterpret_cast<std::int16_t *>(tone.data());
    for (int i = 0; i < 4800; ++i)
        s[i] = std::int16_t(16000 * std::sin(2 * M_PI * 1000 * i / 48000.0));
    std::vector<std::int64_t> toneNs;
    // Tones at 2, 7, 12 s and so on; the default 60 s gives twelve, the last at 57 s.
    for (int t = 2; t < seconds; t += 5) {
        while (hostNowNs() - firstFrameNs < std::int64_t(t) * 1'000'000'000)
            QThread::msleep(5);
        // The actual time is noted, not the planned one, so waking up late from the 5 ms polling
        // causes no error.
        toneNs.push_back(hostNowNs());
        player.write(tone);
        // No event loop runs here, so the wait is what pushes the tone into the player's pipe.
        player.waitForBytesWritten();
    }
    // Gives the last tone time to pass through the player and the capture before recording stops.
    QThread::msleep(1000);
    const int reanchors = mic->reanchors();
    // Printed below as a share of all samples: 2016 over 60 s at 48 kHz is 700 ppm.
    const std::int64_t resampled = mic->resampledTicks();
    const int jumps = mic->clockJumps();
    audio.stopMicrophoneAndFinishTrack();
    file.writer.finish();
    // The end of input lets the player exit; otherwise the wait below would run into its timeout.
    player.closeWriteChannel();
    player.waitForFinished();

    const QByteArray raw = [&] {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), mp4,
                                           QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
        p.waitForFinished(120000);
        return p.readAllStandardOutput();
    }();
    std::vector<std::int16_t> pcm(std::size_t(raw.size()) / 2);
    std::memcpy(pcm.data(), raw.constData(), pcm.size() * 2);
    double first = 0, last = 0, worst = 0;
    int found = 0;
    for (std::size_t k = 0; k < toneNs.size(); ++k) {
        // A tone sent 2 s after the first frame is expected at sample 96,000.
        const double expected = double(toneNs[k] - firstFrameNs) / 1e9 * kMicrophoneRate;
        // Half a second either way is searched. Tones are 5 s apart, so a neighbour can't be
        // mistaken for this one. The lower end is held at zero because a negative double can't be
        // converted to an unsigned index.
        const auto at = onset(pcm, std::size_t(std::max(0.0, expected - 24000)), std::size_t(expected + 24000));
        // A tone not found leaves the offsets alone and shows only in the printed count.
        if (!at)
            continue;
        const double offsetMs = (double(*at) - expected) / kMicrophoneRate * 1000;
        if (found == 0)
            first = offsetMs;
        // Overwritten by each tone found, so the drift is the last offset minus the first: 12.0 ms
        // and then 15.5 ms give 3.5 ms.
        last = offsetMs;
        worst = std::max(worst, std::abs(offsetMs));
        ++found;
    }
    std::printf("A/V offset over %d s through the virtual microphone (%d of %zu tones found): first %.1f ms, "
                "last %.1f ms, drift %.1f ms, worst %.1f ms; timestamps moved for lost samples: %d\n",
                seconds, found, toneNs.size(), first, last, last - first, worst, reanchors);
    // What the clock correction did: the microphone's clock against the host's.
    std::printf("clock correction: %+lld samples (%+.0f ppm of the microphone's rate), jumps %d\n",
                static_cast<long long>(resampled), double(resampled) / (double(seconds) * kMicrophoneRate) * 1e6, jumps);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come
    cpuFigures();
    driftFigures();
    return 0;
}
