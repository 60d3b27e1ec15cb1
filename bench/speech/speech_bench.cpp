// SPDX-License-Identifier: GPL-3.0-or-later
// Speech recognition figures on a fixed set of flite sentences: real-time factor, word
// latency and word error rate of the recogniser as the host runs it, and the same audio
// through the `pocketsphinx_continuous` command line with the same model.
#include "speech/recognitionworker.h"
#include "speech/speechdecoder.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace orvanta::host;

namespace {

const QStringList kSentences = {
    "Good morning everyone and thank you for joining this call.",
    "Today I will walk you through the results of the last quarter.",
    "Let us look at the numbers on the next page.",
    "Revenue grew by twelve percent compared to last year.",
    "Most of the growth came from our new customers in Europe.",
    "The team finished the migration two weeks ahead of schedule.",
    "Next we will discuss the plan for the coming months.",
    "Please stop me if you have any questions.",
};

QStringList wordsOf(const QString &text)
{
    QString clean;
    for (QChar c : text.toLower())
        clean += (c.isLetterOrNumber() || c == u'\'') ? c : u' ';
    return clean.split(u' ', Qt::SkipEmptyParts);
}

double wordErrorRate(const QStringList &ref, const QStringList &hyp)
{
    std::vector<int> prev(hyp.size() + 1), cur(hyp.size() + 1);
    for (qsizetype j = 0; j <= hyp.size(); ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= ref.size(); ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= hyp.size(); ++j)
            cur[j] = std::min({ prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ref[i - 1] == hyp[j - 1] ? 0 : 1) });
        std::swap(prev, cur);
    }
    return ref.isEmpty() ? 0.0 : double(prev[hyp.size()]) / double(ref.size());
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double childrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

struct CliResult {
    bool available = false;
    QStringList words; // hypothesis words in order
    std::vector<double> wordEnds; // end time of each, seconds of audio
    double cpuSeconds = 0; // decoding only (model load subtracted)
};

CliResult runCli(const QString &wav16k, const QString &silence16k, const SpeechModel &model)
{
    CliResult result;
    const QString cli = QStandardPaths::findExecutable("pocketsphinx_continuous");
    if (cli.isEmpty())
        return result;
    const QStringList common
        = { "-hmm", model.acousticModel, "-lm", model.languageModel, "-dict", model.dictionary, "-logfn", "/dev/null" };
    // The fixed cost (model load) measured on half a second of noise.
    double before = childrenCpuSeconds();
    if (!run(cli, QStringList { "-infile", silence16k } + common))
        return result;
    const double loadCpu = childrenCpuSeconds() - before;
    QByteArray out;
    before = childrenCpuSeconds();
    if (!run(cli, QStringList { "-infile", wav16k, "-time", "yes" } + common, &out))
        return result;
    result.cpuSeconds = childrenCpuSeconds() - before - loadCpu;
    result.available = true;
    static const QRegularExpression timed(QStringLiteral("^(\\S+) ([0-9.]+) ([0-9.]+) ([0-9.]+)$"));
    for (const QString &line : QString::fromUtf8(out).split(u'\n')) {
        const auto m = timed.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        QString word = m.captured(1);
        if (word.startsWith(u'<') || word.startsWith(u'['))
            continue;
        word = word.section(u'(', 0, 0);
        result.words << word;
        result.wordEnds.push_back(m.captured(3).toDouble());
    }
    return result;
}

/// Audio time at which the n-th word first shows when decoding keeps up perfectly: the
/// host's decoding steps (341-sample buffers, a hypothesis every 100 ms, runs ended by the
/// detector) on one thread without queues.
std::vector<double> decoderOnlyFirstShown(const SpeechModel &model, const std::vector<std::int16_t> &audio)
{
    SpeechDecoder decoder(model);
    decoder.startUtterance();
    std::vector<double> firstShown;
    qsizetype wordsBefore = 0;
    bool heard = false;
    std::size_t sinceHyp = 0;
    for (std::size_t at = 0; at < audio.size(); at += 341) {
        const std::size_t n = std::min<std::size_t>(341, audio.size() - at);
        decoder.process(std::span(audio).subspan(at, n));
        sinceHyp += n;
        const bool inSpeech = decoder.inSpeech();
        if (inSpeech && !heard) {
            heard = true;
            sinceHyp = 1600;
        }
        if (!heard)
            continue;
        const double now = double(at + n) / 16000.0;
        if (!inSpeech) {
            const qsizetype words = wordsOf(decoder.endUtterance()).size();
            while (qsizetype(firstShown.size()) < wordsBefore + words)
                firstShown.push_back(now);
            wordsBefore += words;
            heard = false;
            decoder.startUtterance();
        } else if (sinceHyp >= 1600) {
            sinceHyp = 0;
            const qsizetype words = wordsOf(decoder.hypothesis()).size();
            while (qsizetype(firstShown.size()) < wordsBefore + words)
                firstShown.push_back(now);
        }
    }
    return firstShown;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 0) : QStringLiteral("?");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString wav = dir.filePath("sentences.wav");
    const QString wav16 = dir.filePath("sentences16k.wav");
    const QString quiet16 = dir.filePath("quiet16k.wav");
    const QString vmic = QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/vmic");
    if (!run(vmic, QStringList { "speech", wav } + kSentences) || !run("sox", { wav, "-r", "16000", wav16 })
        || !run(vmic, { "silence", dir.filePath("quiet.wav"), "0.5" })
        || !run("sox", { dir.filePath("quiet.wav"), "-r", "16000", quiet16 })) {
        std::fprintf(stderr, "could not make the test speech (flite, sox)\n");
        return 1;
    }
    const std::optional<SpeechModel> model = SpeechModelCatalog().find("en-US");
    if (!model) {
        std::fprintf(stderr, "no en-US model installed\n");
        return 1;
    }

    // Model load, on this thread, for the figure and to subtract from the worker's CPU.
    const double loadCpuStart = threadCpuSeconds();
    QElapsedTimer loadTimer;
    loadTimer.start();
    {
        SpeechDecoder probe(*model);
    }
    const double loadCpu = threadCpuSeconds() - loadCpuStart;
    const qint64 loadMs = loadTimer.elapsed();

    // The recogniser as the host runs it, fed in real time.
    auto input = std::make_unique<WavFileInput>(wav, 1.0);
    WavFileInput &file = *input;
    const double audioSeconds = double(file.sampleCount()) / 16000.0;
    SpeechRecognizer recognizer(std::move(input));
    QStringList finals;
    QString lastEvent;
    int wordsBefore = 0; // words in the finished runs
    std::vector<double> firstShown; // audio time at which the n-th word first showed
    recognizer.onTranscription = [&](const QString &text) {
        lastEvent = text;
        const double at = double(file.position()) / 16000.0;
        const qsizetype shown = wordsBefore + wordsOf(text).size();
        while (qsizetype(firstShown.size()) < shown)
            firstShown.push_back(at);
    };
    QObject::connect(&recognizer, &SpeechRecognizer::runFinished, [&](const QString &text) {
        finals << text;
        lastEvent.clear();
        wordsBefore += int(wordsOf(text).size());
    });
    QElapsedTimer wall;
    wall.start();
    const double cpuAtStart = processCpuSeconds();
    recognizer.start("en-US");
    // Wait in the event loop without spinning: the decoder needs the CPU.
    auto waitFor = [](const std::function<bool()> &done, int timeoutMs) {
        QEventLoop loop;
        QTimer poll;
        QDeadlineTimer deadline(timeoutMs);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done() || deadline.hasExpired())
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    };
    waitFor([&] { return !file.isRunning(); }, int(audioSeconds * 1000) + 30000);
    // Let the last runs finish: on a busy machine decoding trails the audio.
    waitFor([&] { return finals.size() >= kSentences.size(); }, 60000);
    const double wallSeconds = double(wall.elapsed()) / 1000.0;
    const double processCpu = processCpuSeconds() - cpuAtStart;
    const double workerCpu = double(recognizer.worker().cpuNanoseconds()) / 1e9 - loadCpu;
    recognizer.stop();

    const QStringList reference = wordsOf(kSentences.join(u' '));
    const QStringList ours = wordsOf((finals + QStringList { lastEvent }).join(u' '));
    const double ourWer = wordErrorRate(reference, ours);
    const double ourRtf = workerCpu / audioSeconds;

    const CliResult cli = runCli(wav16, quiet16, *model);
    std::vector<double> latencies, decoderLatencies;
    const std::vector<double> decoderShown = decoderOnlyFirstShown(*model, readWavAs16kMono(wav));
    if (cli.available) {
        for (std::size_t i = 0; i < cli.wordEnds.size() && i < firstShown.size(); ++i)
            latencies.push_back(firstShown[i] - cli.wordEnds[i]);
        for (std::size_t i = 0; i < cli.wordEnds.size() && i < decoderShown.size(); ++i)
            decoderLatencies.push_back(decoderShown[i] - cli.wordEnds[i]);
    }
    std::sort(latencies.begin(), latencies.end());
    const double medianLatency = median(latencies);

    std::printf("audio: %zu flite sentences, %.1f s (48 kHz mono with noise floor, resampled to 16 kHz)\n",
        std::size_t(kSentences.size()), audioSeconds);
    std::printf("model load: %lld ms wall, %.2f s CPU\n", static_cast<long long>(loadMs), loadCpu);
    std::printf("recogniser (host pipeline, real-time feed): real-time factor %.3f of one core, "
                "word error rate %.1f %%, %d final results\n",
        ourRtf, ourWer * 100, int(finals.size()));
    if (!latencies.empty()) {
        std::printf("word latency (end of word -> first event showing it; n-th word matched by count; word ends "
                    "from the command line's alignment): median %.0f ms, 90th percentile %.0f ms over %zu words "
                    "(machine load average %s on %d cores)\n",
            medianLatency * 1000, latencies[latencies.size() * 9 / 10] * 1000, latencies.size(),
            qPrintable(loadAverage()), QThread::idealThreadCount());
        std::printf("decoding finished %.1f s after the audio ended; the process got %.2f of a core meanwhile "
                    "(%.2f s CPU in %.1f s)\n",
            wallSeconds - audioSeconds, processCpu / wallSeconds, processCpu, wallSeconds);
        std::printf("word latency of the decoding steps alone (no queueing, as on an idle machine): median %.0f ms\n",
            median(decoderLatencies) * 1000);
    }
    if (cli.available) {
        const double cliRtf = cli.cpuSeconds / audioSeconds;
        const double cliWer = wordErrorRate(reference, cli.words);
        std::printf("pocketsphinx_continuous on the same 16 kHz audio and model: real-time factor %.3f, "
                    "word error rate %.1f %%\n",
            cliRtf, cliWer * 100);
        std::printf("ratio ours/command line: CPU %.2f, word error rate %.2f\n", ourRtf / cliRtf,
            cliWer > 0 ? ourWer / cliWer : (ourWer > 0 ? 99.0 : 1.0));
    } else {
        std::printf("pocketsphinx_continuous not installed (Debian package pocketsphinx): no comparison\n");
    }
    for (qsizetype i = 0; i < finals.size(); ++i)
        std::printf("  run %lld: %s\n", static_cast<long long>(i + 1), qPrintable(finals[i]));
    return 0;
}
