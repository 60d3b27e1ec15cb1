// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/recognitionworker.h"

#include "speech/documentmodel.h"
#include "speech/speechdecoder.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <ctime>

namespace orvanta::host {

// Decodes queued audio into partial and final transcripts on a worker thread. Callers queue begin,
// audio and cancel commands under m_mutex, and loop() takes them in order and drives one
// SpeechDecoder. A run starts with its begin command and ends at a pause, at a length bound, on
// cancel or on an error; audio that follows a finished run is carried into the next. m_openRun is
// the request as callers see it, while m_run is the one the worker is decoding. Results reach the
// handler on the worker thread.
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

namespace {

// Partial hypotheses cost a back-trace; one every 100 ms of audio keeps words prompt.
constexpr std::size_t kHypothesisEverySamples = 1600;
// A run that never hears a pause ends here, so a decoder's utterance stays bounded.
constexpr std::size_t kMaxRunSamples = 20 * 16000;
// Audio waiting for the next run counts towards the lag too.
constexpr std::size_t kMaxCarrySamples = RecognitionWorker::kMaxLagSamples;

std::int64_t threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Monotonic, so setting the system clock does not disturb the interval between log lines.
std::int64_t steadyNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

QString formatTranscript(const QString &hypothesis)
{
    static const QRegularExpression loneI(QStringLiteral("\\bi\\b"));
    QString text = hypothesis;
    text.replace(loneI, QStringLiteral("I"));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

RecognitionWorker::RecognitionWorker(ResultHandler handler)
    : m_handler(std::move(handler))
{
    // Started in the body, when the other members are initialised, as loop() uses them at once.
    m_thread = std::thread([this] { loop(); });
}

RecognitionWorker::~RecognitionWorker()
{
    {
        // Quitting goes before queued work: the command in progress finishes, the rest is
        // discarded.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RecognitionWorker::push(Command command)
{
    // The caller must hold m_mutex; locking it here again would deadlock.
    m_queue.push_back(std::move(command));
    m_wake.notify_one();
}

void RecognitionWorker::beginRun(quint64 run, const SpeechModel &model)
{
    std::lock_guard lock(m_mutex);
    // Set at once, so append() accepts audio before the worker reaches the begin command. A run
    // number must not be 0, which stands for no run.
    m_openRun = run;
    push(Begin { run, model });
}

void RecognitionWorker::cancelRun()
{
    std::lock_guard lock(m_mutex);
    // Later audio is refused from here, but audio queued ahead of the cancel is still decoded, so
    // a result of that run can still arrive.
    m_openRun = 0;
    push(Cancel {});
}

void RecognitionWorker::append(std::span<const std::int16_t> samples)
{
    std::lock_guard lock(m_mutex);
    if (m_openRun == 0)
        return;
    push(Audio { std::vector<std::int16_t>(samples.begin(), samples.end()) });
    m_queuedSamples += samples.size();
    // Decoding lags: the oldest audio goes, so what is said now still shows soon. Down to
    // half the bound at once, so the decoder gets whole stretches (and their pauses), not
    // single buffers between gaps.
    const std::size_t keep = m_queuedSamples > kMaxLagSamples ? kMaxLagSamples / 2 : m_queuedSamples;
    // Only audio is erased; begin and cancel commands keep their places, so runs stay separate. If
    // the bound were 32000, 32160 samples queued in buffers of 160 would lose the oldest 101
    // buffers and keep 16000.
    for (auto it = m_queue.begin(); m_queuedSamples > keep && it != m_queue.end();) {
        if (auto *audio = std::get_if<Audio>(&*it)) {
            m_queuedSamples -= audio->samples.size();
            m_droppedSamples += std::int64_t(audio->samples.size());
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    m_peakQueued = std::max<std::int64_t>(m_peakQueued.load(), std::int64_t(m_queuedSamples));
}

void RecognitionWorker::setDocumentDecoder(std::unique_ptr<SpeechDecoder> decoder)
{
    // Declared before the lock, so it is destroyed after the unlock and freeing a decoder does not
    // hold up the worker.
    std::unique_ptr<SpeechDecoder> replaced;
    std::lock_guard lock(m_mutex);
    replaced = std::move(m_documentDecoder);
    m_documentDecoder = std::move(decoder);
    // A null decoder counts as a change too: the next run then goes without a document model.
    m_documentsChanged = true;
}

void RecognitionWorker::applyDocumentModel(const SpeechModel &model)
{
    std::unique_ptr<SpeechDecoder> prepared;
    {
        std::lock_guard lock(m_mutex);
        if (!m_documentsChanged)
            return;
        // Cleared whatever follows, so a decoder made for another speech model is discarded below
        // and not tried again.
        m_documentsChanged = false;
        prepared = std::move(m_documentDecoder);
    }
    QElapsedTimer timer;
    timer.start();
    if (prepared && prepared->model() == model) {
        std::swap(m_decoder, prepared);
        m_swapMs = timer.elapsed();
        qCInfo(lcSpeech).noquote() << QStringLiteral("Document language model in use");
    } else if (m_decoder) {
        // Nothing usable was prepared, so the current decoder stays loaded and only lets go of its
        // document model.
        m_decoder->useDocumentModel(nullptr);
    }
    // The decoder swapped out is freed here, between runs.
}

void RecognitionWorker::loop()
{
    for (;;) {
        Command command;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit)
                break;
            // Moved out under the lock and decoded after it, so append() does not wait for the
            // decoder.
            command = std::move(m_queue.front());
            m_queue.pop_front();
            if (auto *audio = std::get_if<Audio>(&command))
                m_queuedSamples -= audio->samples.size();
        }
        // One warning in five seconds at most, covering everything since the last: 16000 new
        // samples out of 48000 reads as 1.00 s dropped, 3.00 s in all.
        if (const std::int64_t dropped = m_droppedSamples.load();
            dropped != m_droppedLogged && steadyNs() - m_lastDropLogNs >= 5'000'000'000) {
            m_lastDropLogNs = steadyNs();
            qCWarning(lcSpeech).noquote() << QStringLiteral(
                "Speech decoding fell more than 2 s behind: dropped %1 s of the oldest audio (%2 s in all)")
                                                 .arg(double(dropped - m_droppedLogged) / 16000.0, 0, 'f', 2)
                                                 .arg(double(dropped) / 16000.0, 0, 'f', 2);
            m_droppedLogged = dropped;
        }
        if (auto *begin = std::get_if<Begin>(&command)) {
            handle(*begin);
        } else if (auto *audio = std::get_if<Audio>(&command)) {
            handle(*audio);
        } else {
            // A cancel: carried audio belongs to the abandoned request and must not reach the next
            // run. The open utterance is ended and its text thrown away.
            m_carry.clear();
            if (m_run != 0) {
                m_run = 0;
                if (m_decoder && m_decoder->utteranceOpen())
                    m_decoder->endUtterance();
            }
        }
        // The thread's total so far, hence stored and not added.
        m_cpuNs = threadCpuNs();
    }
    m_decoder.reset();
}

void RecognitionWorker::handle(Begin &begin)
{
    m_carryOpen = false;
    m_run = begin.run;
    m_heardSpeech = false;
    m_lastSent.clear();
    m_sinceHypothesis = 0;
    m_runSamples = 0;
    try {
        // Between runs: the model in use changes only here, never within an utterance.
        applyDocumentModel(begin.model);
        if (!m_decoder || !(m_decoder->model() == begin.model)) {
            // Freed before loading, so two models are not in memory together, and left null if the
            // load throws.
            m_decoder.reset();
            QElapsedTimer timer;
            timer.start();
            m_decoder = std::make_unique<SpeechDecoder>(begin.model);
            m_loadMs = timer.elapsed();
        }
        if (m_decoder->documentModel())
            ++m_documentRuns;
        m_decoder->startUtterance();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // Audio the last run received after its speech ended, when decoding lagged behind.
    Audio carried { std::move(m_carry) };
    m_carry.clear();
    // Decoded before anything still queued, which keeps the audio in order. If speech ends within
    // it, the remainder goes back into m_carry.
    if (!carried.samples.empty())
        handle(carried);
}

void RecognitionWorker::handle(Audio &audio)
{
    std::span<const std::int16_t> rest(audio.samples);
    // In pieces, so the detector's verdict is seen within 100 ms even when audio
    // arrives in bulk (carried over, or decoding fell behind).
    while (!rest.empty()) {
        // Checked before each piece, because decode() can end the run midway. If a block of 4000
        // samples ends its run in the second piece, 3200 are decoded and the last 800 are carried.
        if (m_run == 0) {
            if (m_carryOpen) {
                m_carry.insert(m_carry.end(), rest.begin(), rest.end());
                if (m_carry.size() > kMaxCarrySamples) {
                    const std::size_t excess = m_carry.size() - kMaxCarrySamples;
                    m_droppedSamples += std::int64_t(excess);
                    // The oldest samples go, as in append().
                    m_carry.erase(m_carry.begin(), m_carry.begin() + std::ptrdiff_t(excess));
                }
            }
            return;
        }
        if (!m_decoder)
            return;
        const std::size_t n = std::min(rest.size(), kHypothesisEverySamples);
        decode(rest.first(n));
        rest = rest.subspan(n);
    }
}

void RecognitionWorker::decode(std::span<const std::int16_t> samples)
{
    try {
        m_decoder->process(samples);
        const bool inSpeech = m_decoder->inSpeech();
        m_sinceHypothesis += samples.size();
        m_runSamples += samples.size();
        // Silence before the first word does not count towards the length bound, and the full
        // hypothesis counter makes this same piece produce the first partial.
        if (inSpeech && !m_heardSpeech) {
            m_heardSpeech = true;
            m_runSamples = 0;
            m_sinceHypothesis = kHypothesisEverySamples;
        }
        if (!m_heardSpeech)
            return;
        // Ends at a pause, or after 320000 samples (20 s) counted from the piece in which speech
        // was first heard.
        if (!inSpeech || m_runSamples >= kMaxRunSamples) {
            const QString final = formatTranscript(m_decoder->endUtterance());
            // If a partial was already sent, even an empty final goes out, so the receiver learns
            // that the run is over.
            if (final.isEmpty() && m_lastSent.isEmpty()) {
                // Noise that decoded to nothing: keep listening in the same run.
                m_heardSpeech = false;
                m_decoder->startUtterance();
                return;
            }
            finishRun(final);
            return;
        }
        if (m_sinceHypothesis >= kHypothesisEverySamples) {
            m_sinceHypothesis = 0;
            const QString partial = formatTranscript(m_decoder->hypothesis());
            // Unchanged text is not repeated, and as m_lastSent starts empty, neither is an empty
            // first partial sent.
            if (partial != m_lastSent) {
                m_lastSent = partial;
                m_handler({ m_run, partial, false, {} });
            }
        }
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void RecognitionWorker::finishRun(const QString &text)
{
    const quint64 run = m_run;
    // Cleared before the handler is called, so the rest of the current block is carried and not
    // decoded.
    m_run = 0;
    // The request stays open: what is said until the next run begins waits for it.
    m_carryOpen = true;
    m_handler({ run, text, true, {} });
}

void RecognitionWorker::fail(const QString &error)
{
    // Unlike a finished run, a failed one closes the request: nothing is carried, and append()
    // refuses audio until the next beginRun().
    m_carry.clear();
    m_carryOpen = false;
    const quint64 run = m_run;
    m_run = 0;
    {
        std::lock_guard lock(m_mutex);
        // The caller may have begun a newer run meanwhile, which must stay open.
        if (m_openRun == run)
            m_openRun = 0;
    }
    // Called with m_mutex released, so the handler can begin or cancel a run from here.
    m_handler({ run, {}, false, error });
}

} // namespace orvanta::host
