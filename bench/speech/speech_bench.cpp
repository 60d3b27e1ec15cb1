// SPDX-License-Identifier: GPL-3.0-or-later
// Speech recognition figures on a fixed set of flite sentences: real-time factor, word
// latency and word error rate of the recogniser as the host runs it, and the same audio
// through the `pocketsphinx_continuous` command line with the same model. Then the
// documents' language model: word error rate on speech about a document with and without
// it, on unrelated speech, its real-time factor and build time; and a long run fed faster
// than decoding keeps up with, for the bounded audio queue (ORVANTA_BENCH_SPEECH_MINUTES,
// 10 by default; 0 skips it; ORVANTA_BENCH_SPEECH_ONLY=queue runs only that, =pipeline only the
// recogniser with the documents' model).
#include "speech/documentmodel.h"
#include "speech/pocketsphinxengine.h"
#include "speech/recognitionworker.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"
#include "support/speechdocuments.h"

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
#include <random>
#include <ctime>
#include <functional>

using namespace orvanta::host;

namespace {

// Spoken by flite and also used as the reference text, so a change here alters both sides of the
// comparison. The count also serves as the number of final results to wait for.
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

// Lower-cases the text and turns everything but letters, digits and apostrophes into spaces:
// "Don't stop, please." becomes don't, stop, please. Reference and hypothesis both pass through
// here, so case and punctuation are not counted as errors.
QStringList wordsOf(const QString &text)
{
    QString clean;
    for (QChar c : text.toLower())
        clean += (c.isLetterOrNumber() || c == u'\'') ? c : u' ';
    return clean.split(u' ', Qt::SkipEmptyParts);
}

// Word-level edit distance divided by the reference length, kept in two rows instead of a full
// table. "a b c" heard as "a x c d" has one substitution and one insertion, so 2 / 3 = 0.67. Many
// extra words can push the rate above 1, and an empty reference gives 0.
double wordErrorRate(const QStringList &ref, const QStringList &hyp)
{
    std::vector<int> prev(hyp.size() + 1), cur(hyp.size() + 1);
    // Row zero: against an empty reference, the first j heard words are j insertions.
    for (qsizetype j = 0; j <= hyp.size(); ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= ref.size(); ++i) {
        // Column zero: with nothing heard, the first i reference words are all deletions.
        cur[0] = int(i);
        // The three choices are a reference word that was missed, an extra word that was heard,
        // and a pair that matches for free or costs 1 as a substitution.
        for (qsizetype j = 1; j <= hyp.size(); ++j)
            cur[j] = std::min({ prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ref[i - 1] == hyp[j - 1] ? 0 : 1) });
        // After the swap the finished row is in prev, which is why the result is read from there
        // and not from cur.
        std::swap(prev, cur);
    }
    return ref.isEmpty() ? 0.0 : double(prev[hyp.size()]) / double(ref.size());
}

// Time of the calling thread only, for decoding that runs directly on it; work done by other
// threads does not show here.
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

// The system adds a child's time here once it has ended and been waited for. run() waits for its
// program, so the difference around one call is the CPU of that program.
double childrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// True only if the program started, ended normally within ten minutes and returned 0. The output
// is stored on success only, so a caller's buffer is untouched after a failure.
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

// words and wordEnds grow together, one entry each per word, so an index is valid for both.
// available stays false when the program is missing or either of its two runs fails.
struct CliResult {
    bool available = false;
    QStringList words; // hypothesis words in order
    std::vector<double> wordEnds; // end time of each, seconds of audio
    double cpuSeconds = 0; // decoding only (model load subtracted)
};

// Runs the program twice, on near silence and on the real audio, and takes the first run's CPU
// from the second's to leave the decoding.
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
    // Half a second needs hardly any decoding, so almost all of its CPU time is the loading of the
    // models.
    if (!run(cli, QStringList { "-infile", silence16k } + common))
        return result;
    const double loadCpu = childrenCpuSeconds() - before;
    QByteArray out;
    before = childrenCpuSeconds();
    if (!run(cli, QStringList { "-infile", wav16k, "-time", "yes" } + common, &out))
        return result;
    // If the real run takes 5.0 s and the quiet one 1.2 s, 3.8 s is reported as decoding.
    result.cpuSeconds = childrenCpuSeconds() - before - loadCpu;
    result.available = true;
    // Matches the timed lines: word, start, end and a score. The plain hypothesis lines have
    // another shape and are passed over.
    static const QRegularExpression timed(QStringLiteral("^(\\S+) ([0-9.]+) ([0-9.]+) ([0-9.]+)$"));
    for (const QString &line : QString::fromUtf8(out).split(u'\n')) {
        const auto m = timed.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        QString word = m.captured(1);
        // Entries such as <s>, <sil> or [NOISE] mark sentence ends, pauses and noise. They were
        // not spoken and would count as insertions.
        if (word.startsWith(u'<') || word.startsWith(u'['))
            continue;
        // The dictionary numbers alternative pronunciations, so "the(2)" is cut to "the" before it
        // is compared with the reference.
        word = word.section(u'(', 0, 0);
        result.words << word;
        // The third group is the end of the word: "hello 0.51 0.90 0.99" stores 0.90.
        result.wordEnds.push_back(m.captured(3).toDouble());
    }
    return result;
}

/// Audio time at which the n-th word first shows when decoding keeps up perfectly: the
/// host's decoding steps (341-sample buffers, a hypothesis every 100 ms, runs ended by the
/// detector) on one thread without queues.
std::vector<double> decoderOnlyFirstShown(const SpeechModel &model, const std::vector<std::int16_t> &audio)
{
    PocketSphinxEngine decoder(model);
    decoder.startUtterance();
    std::vector<double> firstShown;
    qsizetype wordsBefore = 0;
    bool heard = false;
    std::size_t sinceHyp = 0;
    // 341 samples are about 21 ms at 16 kHz. The last buffer holds whatever is left.
    for (std::size_t at = 0; at < audio.size(); at += 341) {
        const std::size_t n = std::min<std::size_t>(341, audio.size() - at);
        decoder.process(std::span(audio).subspan(at, n));
        sinceHyp += n;
        const bool inSpeech = decoder.inSpeech();
        if (inSpeech && !heard) {
            heard = true;
            // Filled to the limit so that the first hypothesis is asked for in the same buffer in
            // which speech begins, and not 100 ms later.
            sinceHyp = 1600;
        }
        if (!heard)
            continue;
        // The end of the buffer just decoded, since a word in it could not have been shown before
        // all of it had arrived. Buffer 10 starts at sample 3,410 and ends at 3,751, which is
        // 0.234 s.
        const double now = double(at + n) / 16000.0;
        if (!inSpeech) {
            const qsizetype words = wordsOf(decoder.endUtterance().text).size();
            // Only positions not seen before get a time. A word that an earlier hypothesis already
            // showed keeps its first time, even if its text changes later.
            while (qsizetype(firstShown.size()) < wordsBefore + words)
                firstShown.push_back(now);
            // The offset moves on by the final word count, so words of the next utterance are
            // numbered after those of this one.
            wordsBefore += words;
            heard = false;
            decoder.startUtterance();
        } else if (sinceHyp >= 1600) {
            sinceHyp = 0;
            const qsizetype words = wordsOf(decoder.hypothesis().text).size();
            while (qsizetype(firstShown.size()) < wordsBefore + words)
                firstShown.push_back(now);
        }
    }
    // Speech still open when the audio ends adds the words its hypotheses had shown, since no
    // final result is taken for it here.
    return firstShown;
}

// Takes a copy, so sorting does not disturb the caller's order. An even count gives the upper
// middle value, and an empty list gives -1, which no sorted access could supply.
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


using orvanta::test::Document;
using orvanta::test::speechDocuments;

// Sentences that have nothing to do with the documents. They show whether a document's model makes
// other speech worse, which the related sentences cannot tell.
const QStringList kUnrelated = {
    "The weather was warm so we walked to the old harbour.",
    "My sister cooked pasta with tomatoes and fresh basil.",
    "The train to the mountains leaves every hour.",
    "He plays the guitar in a small band on weekends.",
    "We planted apple trees behind the house last spring.",
    "The children read stories before they went to sleep.",
};

/// The host's decoding steps on one thread: utterances split by the detector, final
/// hypotheses joined. Returns the words and the CPU seconds spent.
std::pair<QStringList, double> decodeOffline(PocketSphinxEngine &decoder, const std::vector<std::int16_t> &audio)
{
    // The decoder is handed in and reused between calls, so an utterance is opened here and the
    // last one is closed before returning. The CPU time is that of this thread and covers decoding
    // only.
    const double cpuStart = threadCpuSeconds();
    QStringList words;
    decoder.startUtterance();
    bool heard = false;
    for (std::size_t at = 0; at < audio.size(); at += 1600) {
        const std::size_t n = std::min<std::size_t>(1600, audio.size() - at);
        decoder.process(std::span(audio).subspan(at, n));
        const bool inSpeech = decoder.inSpeech();
        // Stays set from the first speech until the utterance ends, so silence before the first
        // word does not close it and only a pause after speech does.
        heard = heard || inSpeech;
        if (heard && !inSpeech) {
            words << wordsOf(decoder.endUtterance().text);
            heard = false;
            decoder.startUtterance();
        }
    }
    // Collects speech that ran up to the end of the audio without a closing pause, and leaves no
    // utterance open for the next call.
    words << wordsOf(decoder.endUtterance().text);
    return { words, threadCpuSeconds() - cpuStart };
}

// The name becomes the file name, so two sets of sentences need different names. An empty result
// means that the speech could not be made.
std::vector<std::int16_t> speechAudio(const QTemporaryDir &dir, const QString &name, const QStringList &sentences)
{
    const QString wav = dir.filePath(name + ".wav");
    if (!run(QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/vmic"), QStringList { "speech", wav } + sentences))
        return {};
    return readWavAs16kMono(wav);
}

// Gives -1 when there is no reading, so that it cannot be mistaken for a real size.
qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

/// 20 slots of 2,000 words: sentences of dictionary words (one in twenty made up, so the
/// dictionary and letter-to-sound paths both run), deterministic.
QStringList syntheticSlots(const QString &dictionaryPath)
{
    QFile f(dictionaryPath);
    QByteArrayList vocabulary;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            // A dictionary line holds the word, a space and its phonemes; only the word is needed.
            const QByteArray word = line.left(line.indexOf(' '));
            // Leaves out words of one or two letters and the numbered alternatives such as
            // "read(2)", which would not be plain text in a document.
            if (word.size() > 2 && !word.contains('('))
                vocabulary << word;
        }
    }
    // The standard fixes the output of mt19937 for a given seed but not that of its distributions.
    // A plain remainder is used below, so the texts are the same with another standard library.
    std::mt19937 random(23);
    QStringList slots;
    // Without a readable dictionary there is nothing to draw from, and the list of slots stays
    // empty.
    for (int slot = 0; slot < 20 && !vocabulary.isEmpty(); ++slot) {
        QString text;
        for (int word = 0; word < 2000; ++word) {
            QByteArray w = vocabulary[qsizetype(random() % std::uint32_t(vocabulary.size()))];
            // Puts "vex" after the third letter, so "table" becomes "tabvexle", a word that is
            // unlikely to be in the dictionary and needs a pronunciation made for it.
            if (random() % 20 == 0)
                w = w.left(3) + "vex" + w.mid(3);
            text += QString::fromLatin1(w);
            // A sentence ends after one word in twelve on average, which gives sentences of a
            // plausible length.
            text += (random() % 12 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
        }
        slots << text;
    }
    return slots;
}

// For each document, the same speech is decoded by the general decoder and by one with that
// document's model, and unrelated speech is checked as well. The totals come next, and then the
// timing of a large model.
void documentBench(const QTemporaryDir &dir, const SpeechModel &model)
{
    std::printf("\n-- documents' language model (weight %.2f against the general model's %.2f) --\n",
        double(PocketSphinxEngine::kDocumentWeight), 1.0 - double(PocketSphinxEngine::kDocumentWeight));
    PocketSphinxEngine decoder(model);
    const WordFrequencies frequencies(model);
    // Holds frequencies by reference, so it must not be called after this function has returned.
    const auto common = [&frequencies](const QByteArray &w) { return frequencies.common(w); };
    const std::vector<std::int16_t> unrelated = speechAudio(dir, "unrelated", kUnrelated);
    const QStringList unrelatedRef = wordsOf(kUnrelated.join(u' '));
    // Decoded once; this result is the baseline with which each document's unrelated figure is
    // compared.
    auto [unrelatedGeneral, cpuUnrelatedGeneral] = decodeOffline(decoder, unrelated);
    const double werUnrelatedGeneral = wordErrorRate(unrelatedRef, unrelatedGeneral);

    double relRefWords = 0, relErrGeneral = 0, relErrDocs = 0, unrelErrDocs = 0, unrelRefWords = 0;
    // The general totals begin with the unrelated speech already decoded. The document totals
    // begin at zero, because that speech is decoded again for each document and added in the loop.
    double cpuGeneral = cpuUnrelatedGeneral, cpuDocs = 0, audioGeneral = double(unrelated.size()) / 16000.0,
           audioDocs = 0;
    for (const Document &doc : speechDocuments()) {
        const std::vector<std::int16_t> audio = speechAudio(dir, QString::fromLatin1(doc.name), doc.spoken);
        const QStringList ref = wordsOf(doc.spoken.join(u' '));
        const double seconds = double(audio.size()) / 16000.0;
        auto [general, cpuG] = decodeOffline(decoder, audio);
        // Built from the text of this one document, so the gain shown is its own and not that of
        // the others.
        const std::shared_ptr<const DocumentModel> docs = buildDocumentModel({ doc.text }, model.dictionary, common);
        // As the builder does: a decoder with the model's dictionary. It hears the unrelated
        // speech first, as the general decoder did, so both have adapted to the voice.
        PocketSphinxEngine withModel(model, docs->dictionaryPath);
        QElapsedTimer swap;
        swap.start();
        withModel.useDocumentModel(docs);
        // Covers useDocumentModel() alone; the loading of the decoder happened before the
        // stopwatch started.
        const qint64 swapMs = swap.elapsed();
        auto [unrelatedDocs, cpuU] = decodeOffline(withModel, unrelated);
        auto [withDocs, cpuD] = decodeOffline(withModel, audio);
        const double werG = wordErrorRate(ref, general), werD = wordErrorRate(ref, withDocs);
        const double werU = wordErrorRate(unrelatedRef, unrelatedDocs);
        std::printf("%-20s %3lld words in the document, %2zu new to the dictionary, model %lld bytes built in "
                    "%lld ms, search with it made in %lld ms\n",
            doc.name, static_cast<long long>(docs->tokens), docs->newWords.size(),
            static_cast<long long>(docs->fileBytes), static_cast<long long>(docs->buildMs),
            static_cast<long long>(swapMs));
        std::printf("%-20s related speech: word error rate %.1f %% general, %.1f %% with the document (%.2fx); "
                    "unrelated speech: %.1f %% -> %.1f %%\n",
            "", werG * 100, werD * 100, werG > 0 ? werD / werG : 0.0, werUnrelatedGeneral * 100, werU * 100);
        std::printf("%-20s   general:  %s\n%-20s   document: %s\n", "", qPrintable(general.join(u' ')), "",
            qPrintable(withDocs.join(u' ')));
        relRefWords += double(ref.size());
        // Rate times reference words gives back the number of errors, so long documents weigh
        // more. 10 % of 20 words and 40 % of 10 words are 2 + 4 errors in 30 words, or 20 %, where
        // a plain mean would say 25 %.
        relErrGeneral += werG * double(ref.size());
        relErrDocs += werD * double(ref.size());
        unrelRefWords += double(unrelatedRef.size());
        unrelErrDocs += werU * double(unrelatedRef.size());
        cpuGeneral += cpuG;
        audioGeneral += seconds;
        cpuDocs += cpuD + cpuU;
        // Both decodings are in cpuDocs, so the length of both recordings must be in the audio
        // time as well.
        audioDocs += seconds + double(unrelated.size()) / 16000.0;
    }
    const double werRelG = relErrGeneral / relRefWords, werRelD = relErrDocs / relRefWords;
    const double werUnrelD = unrelErrDocs / unrelRefWords;
    std::printf("related speech, all documents: word error rate %.1f %% general, %.1f %% with the documents: "
                "%.2fx (goal <= 0.6x)\n",
        werRelG * 100, werRelD * 100, werRelD / werRelG);
    // With no errors from the general model the ratio cannot be formed: 99 stands for "worse than
    // perfect", and 1 for both being perfect.
    std::printf("unrelated speech: %.1f %% general, %.1f %% with a document model: %.2fx (goal <= 1.05x)\n",
        werUnrelatedGeneral * 100, werUnrelD * 100,
        werUnrelatedGeneral > 0 ? werUnrelD / werUnrelatedGeneral : (werUnrelD > 0 ? 99.0 : 1.0));
    std::printf("decoding CPU (one thread, no queueing): real-time factor %.3f general, %.3f with a document "
                "model\n",
        cpuGeneral / audioGeneral, cpuDocs / audioDocs);

    // Build time for a large workspace.
    const QStringList slots = syntheticSlots(model.dictionary);
    QElapsedTimer build;
    build.start();
    const std::shared_ptr<const DocumentModel> big = buildDocumentModel(slots, model.dictionary, common);
    const qint64 buildMs = build.elapsed();
    QElapsedTimer swap;
    swap.start();
    // An empty dictionary path is passed when no model could be built. The decoder is made before
    // the model is applied, as in the loop above.
    PocketSphinxEngine prepared(model, big ? big->dictionaryPath : QString());
    const qint64 loadMs = swap.elapsed();
    prepared.useDocumentModel(big);
    // The stopwatch runs on from the loading of the decoder, so that part is taken off.
    const qint64 swapMs = swap.elapsed() - loadMs;
    if (big) {
        std::printf("20 slots x 2,000 words: built in %lld ms (goal <= 1 s): %lld "
                    "unigrams, %lld bigrams, %lld trigrams, %zu new dictionary words, %lld KB; then, also off the "
                    "recogniser's thread, a decoder loaded in %lld ms and its search with the model made in %lld "
                    "ms\n",
            static_cast<long long>(buildMs), static_cast<long long>(big->ngramCounts[0]),
            static_cast<long long>(big->ngramCounts[1]), static_cast<long long>(big->ngramCounts[2]),
            big->newWords.size(), static_cast<long long>(big->fileBytes / 1024), static_cast<long long>(loadMs),
            static_cast<long long>(swapMs));
    }
}

// Plays the file through the whole recogniser at real-time speed with the documents set, and
// scores what comes out.
void pipelineWithDocuments(
    const QString &wav, const QStringList &reference, const QStringList &texts, qsizetype sentences, double loadCpu)
{
    auto input = std::make_unique<WavFileInput>(wav, 1.0);
    // The recogniser takes ownership of the input. Moving the unique_ptr does not move the object,
    // so this reference can still be used to follow the playback.
    WavFileInput &file = *input;
    const double audioSeconds = double(file.sampleCount()) / 16000.0;
    SpeechRecognizer recognizer(std::move(input));
    recognizer.setDocuments(texts);
    // The model and its decoder are prepared off the GUI thread; the first run waits for them here.
    QThread::msleep(4000);
    QStringList finals;
    // The newest text of the run in progress. It is cleared when a run finishes, since its words
    // are then in finals and would be counted twice; whatever remains at the end is scored as
    // well.
    QString last;
    recognizer.onTranscription = [&](const QString &text) { last = text; };
    QObject::connect(&recognizer, &SpeechRecognizer::runFinished, [&](const QString &text) {
        finals << text;
        last.clear();
    });
    recognizer.start("en-US");
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(int(audioSeconds * 1000) + 60000);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Playing the file to its end is not enough, because results trail the audio. The detector
        // may also join sentences and deliver fewer finals than expected, and then the deadline of
        // audio length plus one minute ends the wait.
        if ((!file.isRunning() && finals.size() >= sentences) || deadline.hasExpired())
            loop.quit();
    });
    poll.start(200);
    loop.exec();
    // The worker's time includes loading a decoder, so the load measured beforehand in main() is
    // taken off to leave the decoding.
    const double cpu = double(recognizer.worker().cpuNanoseconds()) / 1e9 - loadCpu;
    recognizer.stop();
    const double wer = wordErrorRate(reference, wordsOf((finals + QStringList { last }).join(u' ')));
    std::printf("host pipeline with the documents' model (real-time feed): real-time factor %.3f of one core "
                "word error rate %.1f %%, %lld runs with the documents' "
                "model, decoders swapped between runs in %lld ms\n",
        cpu / audioSeconds, wer * 100, static_cast<long long>(recognizer.worker().documentRuns()),
        static_cast<long long>(recognizer.worker().documentSwapMs()));
}

// The recogniser fed speech about all the documents, with their model.
void documentPipeline(const QTemporaryDir &dir, const QString &vmic, double loadCpu)
{
    // Everything is spoken into one file and all texts go into one model, unlike documentBench(),
    // which takes the documents one at a time.
    QStringList spoken, texts;
    for (const Document &doc : speechDocuments()) {
        spoken << doc.spoken;
        texts << doc.text;
    }
    const QString docWav = dir.filePath("documents-pipeline.wav");
    if (run(vmic, QStringList { "speech", docWav } + spoken))
        pipelineWithDocuments(docWav, wordsOf(spoken.join(u' ')), texts, spoken.size(), loadCpu);
}

// Plays long audio too fast for the decoder and watches the process memory, which would keep
// growing if the queue had no limit.
void lagBench(const QTemporaryDir &dir, const QString &sentencesWav, double minutes)
{
    if (minutes <= 0)
        return;
    // Fed three times faster than real time: decoding cannot keep up, the queue must stay bounded.
    constexpr double kSpeed = 3.0;
    const QString longWav = dir.filePath("long.wav");
    const double sentenceSeconds = double(readWavAs16kMono(sentencesWav).size()) / 16000.0;
    // Ten minutes at three times the speed need 1,800 s of audio. With 30 s of sentences that is
    // 60 rounds, and one more makes sure that the file outlasts the run.
    const int repeats = int(minutes * 60 * kSpeed / sentenceSeconds) + 1;
    // sox counts the additional rounds after the first, hence one less.
    if (!run("sox", { sentencesWav, longWav, "repeat", QString::number(repeats - 1) })) {
        std::printf("could not make the long audio\n");
        return;
    }
    std::printf("\n-- bounded audio queue: %.0f min fed at %.0fx real time --\n", minutes, kSpeed);
    auto input = std::make_unique<WavFileInput>(longWav, kSpeed);
    WavFileInput &file = *input;
    SpeechRecognizer recognizer(std::move(input));
    int finals = 0;
    QObject::connect(&recognizer, &SpeechRecognizer::runFinished, [&](const QString &) { ++finals; });
    recognizer.start("en-US");
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer sample;
    // The minimum starts far above a real size and the maximum at 0, so the first sample replaces
    // both. A run that ends within half a minute takes no sample and prints these starting values.
    qint64 firstKb = -1, minKb = 1 << 30, maxKb = 0;
    int minute = 0;
    QObject::connect(&sample, &QTimer::timeout, &loop, [&] {
        const qint64 kb = residentKb();
        const double elapsedMin = double(wall.elapsed()) / 60000.0;
        if (elapsedMin >= 0.5) { // after the model load and the first runs
            if (firstKb < 0)
                firstKb = kb;
            minKb = std::min(minKb, kb);
            maxKb = std::max(maxKb, kb);
        }
        // Prints once for each minute passed and once more at the end. At 1.02 min the first
        // condition holds and minute becomes 1, so the next regular line comes at 2.
        if (elapsedMin >= minute + 1 || elapsedMin >= minutes || !file.isRunning()) {
            minute = int(elapsedMin);
            std::printf("  %5.1f min: resident %lld KB, dropped %.1f s of audio, peak queue %.2f s, %d final "
                        "results\n",
                elapsedMin, static_cast<long long>(kb), double(recognizer.worker().droppedSamples()) / 16000.0,
                double(recognizer.worker().peakQueuedSamples()) / 16000.0, finals);
            std::fflush(stdout);
        }
        if (elapsedMin >= minutes || !file.isRunning())
            loop.quit();
    });
    // One sample a second, so a memory peak shorter than that can be missed by the minimum and
    // maximum.
    sample.start(1000);
    loop.exec();
    recognizer.stop();
    // Sample counts are divided by 16,000 to give seconds of audio. The drops are set against what
    // was fed, which at this speed is about three times the wall time.
    std::printf("resident memory after the first half minute: %lld KB at first, %lld-%lld KB over the run "
                "(growth %lld KB); audio dropped %.1f s of %.1f s fed; peak queue %.2f s (bound %.1f s)\n",
        static_cast<long long>(firstKb), static_cast<long long>(minKb), static_cast<long long>(maxKb),
        static_cast<long long>(maxKb - firstKb), double(recognizer.worker().droppedSamples()) / 16000.0,
        double(file.position()) / 16000.0, double(recognizer.worker().peakQueuedSamples()) / 16000.0,
        double(RecognitionWorker::kMaxLagSamples) / 16000.0);
}

} // namespace

// The short modes leave early, each after the preparation it needs. The full run measures the
// recogniser first and the command line after it, so the two do not compete for the CPU.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString wav = dir.filePath("sentences.wav");
    const QString wav16 = dir.filePath("sentences16k.wav");
    const QString quiet16 = dir.filePath("quiet16k.wav");
    const QString vmic = QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/vmic");
    // The steps depend on each other and stop at the first failure. The 16 kHz copies are for the
    // command-line program; the recogniser is given the original file.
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

    // Placed before the model load measurement, which the queue test does not use. Unset minutes
    // mean 10, while "0" makes lagBench() return at once.
    if (qgetenv("ORVANTA_BENCH_SPEECH_ONLY") == "queue") {
        const QByteArray minutes = qgetenv("ORVANTA_BENCH_SPEECH_MINUTES");
        lagBench(dir, wav, minutes.isEmpty() ? 10.0 : minutes.toDouble());
        return 0;
    }
    // Model load, on this thread, for the figure and to subtract from the worker's CPU.
    const double loadCpuStart = threadCpuSeconds();
    QElapsedTimer loadTimer;
    loadTimer.start();
    {
        // Exists only to be timed. The block destroys it before the figures are taken, so it holds
        // no memory during the later runs.
        PocketSphinxEngine probe(*model);
    }
    const double loadCpu = threadCpuSeconds() - loadCpuStart;
    const qint64 loadMs = loadTimer.elapsed();
    if (qgetenv("ORVANTA_BENCH_SPEECH_ONLY") == "pipeline") {
        documentPipeline(dir, vmic, loadCpu);
        return 0;
    }

    // The recogniser as the host runs it, fed in real time.
    auto input = std::make_unique<WavFileInput>(wav, 1.0);
    WavFileInput &file = *input;
    const double audioSeconds = double(file.sampleCount()) / 16000.0;
    SpeechRecognizer recognizer(std::move(input));
    QStringList finals;
    QString lastEvent;
    int wordsBefore = 0; // words in the finished runs
    std::vector<double> firstShown; // audio time at which the n-th word first showed
    // Notes how far the file had been played when the n-th word first appeared. If the finished
    // runs had 10 words and the current text has 3, positions 11 to 13 get this time unless an
    // earlier text already reached them.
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
        // Moves the finished run into the offset, so that the next run's words are numbered after
        // it.
        wordsBefore += int(wordsOf(text).size());
    });
    QElapsedTimer wall;
    wall.start();
    const double cpuAtStart = processCpuSeconds();
    recognizer.start("en-US");
    // Wait in the event loop without spinning: the decoder needs the CPU.
    auto waitFor = [](const std::function<bool()> &done, int timeoutMs) {
        // Checks the condition every 50 ms from a nested event loop, so the recogniser's signals
        // still arrive. It returns on timeout too, without telling the caller which of the two
        // happened.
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
    // Read before stop(), with the model load taken off, so the real-time factor describes
    // decoding alone.
    const double workerCpu = double(recognizer.worker().cpuNanoseconds()) / 1e9 - loadCpu;
    recognizer.stop();

    const QStringList reference = wordsOf(kSentences.join(u' '));
    // Text from a run that had not finished is added, so its words are not all counted as missed.
    const QStringList ours = wordsOf((finals + QStringList { lastEvent }).join(u' '));
    const double ourWer = wordErrorRate(reference, ours);
    const double ourRtf = workerCpu / audioSeconds;

    const CliResult cli = runCli(wav16, quiet16, *model);
    std::vector<double> latencies, decoderLatencies;
    const std::vector<double> decoderShown = decoderOnlyFirstShown(*model, readWavAs16kMono(wav));
    if (cli.available) {
        // The n-th word of one side is set against the n-th of the other, up to the shorter list.
        // A word that ended at 2.10 s and showed when the file stood at 2.45 s has a latency of
        // 350 ms. A missed or extra word shifts the pairs after it.
        for (std::size_t i = 0; i < cli.wordEnds.size() && i < firstShown.size(); ++i)
            latencies.push_back(firstShown[i] - cli.wordEnds[i]);
        for (std::size_t i = 0; i < cli.wordEnds.size() && i < decoderShown.size(); ++i)
            decoderLatencies.push_back(decoderShown[i] - cli.wordEnds[i]);
    }
    // The 90th percentile below indexes this list directly and needs it sorted, whereas median()
    // sorts its own copy. With 80 words the index is 72.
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
        // The wall clock was started before recognizer.start(), so the start-up time is part of
        // this delay.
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
        // As with the document figures, 99 marks errors of ours where the command line made none,
        // and 1 means that neither made any.
        std::printf("ratio ours/command line: CPU %.2f, word error rate %.2f\n", ourRtf / cliRtf,
            cliWer > 0 ? ourWer / cliWer : (ourWer > 0 ? 99.0 : 1.0));
    } else {
        std::printf("pocketsphinx_continuous not installed (Debian package pocketsphinx): no comparison\n");
    }
    for (qsizetype i = 0; i < finals.size(); ++i)
        std::printf("  run %lld: %s\n", static_cast<long long>(i + 1), qPrintable(finals[i]));
    // Output to a pipe or file is held in a buffer; flushing here makes these results visible
    // before the long tests that follow.
    std::fflush(stdout);

    documentBench(dir, *model);
    documentPipeline(dir, vmic, loadCpu);
    std::fflush(stdout);
    const QByteArray minutes = qgetenv("ORVANTA_BENCH_SPEECH_MINUTES");
    lagBench(dir, wav, minutes.isEmpty() ? 10.0 : minutes.toDouble());
    return 0;
}
