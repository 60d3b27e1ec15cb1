// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/recognitionworker.h"

#include "common/logcategories.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>

namespace orvanta::host {

namespace {

// Partial hypotheses cost a back-trace; one every 100 ms of audio keeps words prompt.
constexpr std::size_t kHypothesisEverySamples = 1600;
// A run that never hears a pause ends here, so a decoder's utterance stays bounded.
constexpr std::size_t kMaxRunSamples = 20 * 16000;
// Audio waiting for the next run counts towards the lag too.
constexpr std::size_t kMaxCarrySamples = RecognitionWorker::kMaxLagSamples;

// Callers queue commands under m_mutex, and one worker thread takes them in order, cuts audio into
// short pieces and feeds them to the engine. Results go to the handler on that thread with the
// mutex released. Two run ids are kept: m_openRun decides what append may queue, m_run what the
// worker decodes. They differ after a final result, when new audio is carried over to the next
// run. Audio keeps its position in the appended stream, so results can point back to it across
// gaps.
std::int64_t threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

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

RecognitionWorker::RecognitionWorker(ResultHandler handler, SpeechEngineFactory makeEngine)
    : m_handler(std::move(handler))
    , m_makeEngine(std::move(makeEngine))
{
    // Started in the body, not the initialiser list: m_thread is declared before the worker's own
    // fields, which loop() would otherwise use before they are initialised.
    m_thread = std::thread([this] { loop(); });
}

RecognitionWorker::~RecognitionWorker()
{
    {
        // Setting the flag under the mutex keeps it from slipping between the worker's check and
        // its sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RecognitionWorker::push(Command command)
{
    // The caller must hold m_mutex; it is not recursive, so it is not locked again here.
    m_queue.push_back(std::move(command));
    m_wake.notify_one();
}

void RecognitionWorker::beginRun(quint64 run, const SpeechModel &model)
{
    std::lock_guard lock(m_mutex);
    // Set at once, before the model loads, so audio appended meanwhile queues behind the Begin.
    // Run 0 means none is open.
    m_openRun = run;
    push(Begin { run, model });
}

void RecognitionWorker::cancelRun()
{
    std::lock_guard lock(m_mutex);
    // New audio is refused from here, but audio queued earlier is still decoded, and may still
    // give results, until the worker reaches the Cancel.
    m_openRun = 0;
    push(Cancel {});
}

void RecognitionWorker::append(std::span<const std::int16_t> samples)
{
    std::lock_guard lock(m_mutex);
    if (m_openRun == 0)
        return;
    // The position is taken before the counter moves: two buffers of 1600 samples get 0 and 1600.
    // Audio refused above does not advance it.
    push(Audio { std::vector<std::int16_t>(samples.begin(), samples.end()), m_appended });
    m_appended += std::int64_t(samples.size());
    m_queuedSamples += samples.size();
    // Decoding lags: the oldest audio goes, so what is said now still shows soon. Down to
    // half the bound at once, so the decoder gets whole stretches (and their pauses), not
    // single buffers between gaps.
    const std::size_t keep = m_queuedSamples > kMaxLagSamples ? kMaxLagSamples / 2 : m_queuedSamples;
    // With buffers of 1600, the 21st makes 33600 samples, so the 11 oldest go and 16000 stay.
    // Begin and Cancel are stepped over, as losing one would leave a run unopened or unclosed.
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

void RecognitionWorker::setDocumentEngine(std::unique_ptr<SpeechEngine> engine)
{
    // Declared before the lock, so it is destroyed after the unlock and freeing an engine does not
    // hold up append.
    std::unique_ptr<SpeechEngine> replaced;
    std::lock_guard lock(m_mutex);
    replaced = std::move(m_documentEngine);
    m_documentEngine = std::move(engine);
    // Tells a null engine, which means drop the documents, from no change at all.
    m_documentsChanged = true;
}

void RecognitionWorker::applyDocumentModel(const SpeechModel &model)
{
    std::unique_ptr<SpeechEngine> prepared;
    {
        std::lock_guard lock(m_mutex);
        if (!m_documentsChanged)
            return;
        m_documentsChanged = false;
        prepared = std::move(m_documentEngine);
    }
    QElapsedTimer timer;
    timer.start();
    // A null engine and one made for another model end the same way: the engine in use falls back
    // to its general vocabulary.
    if (prepared && prepared->model() == model) {
        std::swap(m_engine, prepared);
        m_swapMs = timer.elapsed();
        qCInfo(lcSpeech).noquote() << QStringLiteral("Document language model in use");
    } else if (m_engine) {
        m_engine->dropDocuments();
    }
    // The engine swapped out is freed here, between runs.
}

void RecognitionWorker::loop()
{
    for (;;) {
        Command command;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            // Quitting comes before the queue, so commands still waiting are discarded.
            if (m_quit)
                break;
            // Moved out so the lock is released before the slow work; append can go on queueing
            // during a model load.
            command = std::move(m_queue.front());
            m_queue.pop_front();
            if (auto *audio = std::get_if<Audio>(&command))
                m_queuedSamples -= audio->samples.size();
        }
        // At most one warning in 5 s, covering what was dropped since the last: 8000 new samples
        // read as 0.50 s.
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
            // What is left is Cancel. m_carryOpen can stay as it is, since no audio is queued
            // after a Cancel until the next Begin, which resets it.
            m_carry.clear();
            m_carrySamples = 0;
            if (m_run != 0) {
                m_run = 0;
                if (m_engine && m_engine->utteranceOpen())
                    m_engine->endUtterance();
            }
        }
        m_cpuNs = threadCpuNs();
    }
    m_engine.reset();
}

void RecognitionWorker::handle(Begin &begin)
{
    m_carryOpen = false;
    // Set before loading, so that fail() reports a load error under this run.
    m_run = begin.run;
    m_heardSpeech = false;
    m_lastSent.clear();
    m_sinceHypothesis = 0;
    m_runSamples = 0;
    try {
        // Between runs: the model in use changes only here, never within an utterance.
        applyDocumentModel(begin.model);
        if (!m_engine || !(m_engine->model() == begin.model)) {
            // The old engine is freed before the new one loads, so the two are not in memory
            // together.
            m_engine.reset();
            QElapsedTimer timer;
            timer.start();
            m_engine = m_makeEngine(begin.model, {});
            m_loadMs = timer.elapsed();
            if (!m_engine)
                throw SpeechEngineError("No speech engine for " + begin.model.locale.toStdString());
        }
        if (m_engine->usesDocuments())
            ++m_documentRuns;
        startUtterance();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // Audio the last run received after its speech ended, when decoding lagged behind.
    std::deque<Audio> carried = std::move(m_carry);
    // Replayed from a local queue because a run can end partway through it; handle() then puts the
    // remainder back into m_carry.
    m_carry.clear();
    m_carrySamples = 0;
    for (Audio &audio : carried)
        handle(audio);
}

void RecognitionWorker::handle(Audio &audio)
{
    std::span<const std::int16_t> rest(audio.samples);
    std::int64_t at = audio.at;
    // In pieces, so the detector's verdict is seen within 100 ms even when audio
    // arrives in bulk (carried over, or decoding fell behind).
    while (!rest.empty()) {
        // Checked for each piece, as decode() may end the run inside a buffer. If 4800 samples
        // arrive and the run ends after 1600, the other 3200 are carried.
        if (m_run == 0) {
            if (m_carryOpen) {
                // Contiguous audio is kept as one, so the next run decodes it in whole pieces.
                if (!m_carry.empty() && m_carry.back().at + std::int64_t(m_carry.back().samples.size()) == at)
                    m_carry.back().samples.insert(m_carry.back().samples.end(), rest.begin(), rest.end());
                else
                    m_carry.push_back(Audio { std::vector<std::int16_t>(rest.begin(), rest.end()), at });
                m_carrySamples += rest.size();
                // At 33000 carried samples the oldest 1000 go. A piece cut at the front has its
                // position moved by the same amount, or later transcripts would point at the wrong
                // audio.
                while (m_carrySamples > kMaxCarrySamples) {
                    Audio &oldest = m_carry.front();
                    const std::size_t excess = std::min(m_carrySamples - kMaxCarrySamples, oldest.samples.size());
                    m_droppedSamples += std::int64_t(excess);
                    m_carrySamples -= excess;
                    if (excess == oldest.samples.size()) {
                        m_carry.pop_front();
                    } else {
                        oldest.samples.erase(oldest.samples.begin(), oldest.samples.begin() + std::ptrdiff_t(excess));
                        oldest.at += std::int64_t(excess);
                    }
                }
            }
            return;
        }
        if (!m_engine)
            return;
        const std::size_t n = std::min(rest.size(), kHypothesisEverySamples);
        decode(rest.first(n), at);
        rest = rest.subspan(n);
        at += std::int64_t(n);
    }
}

void RecognitionWorker::startUtterance()
{
    // The engine counts its times from here, so the stretches and the sample count must restart
    // with it.
    m_engine->startUtterance();
    m_utterancePieces.clear();
    m_utteranceSamples = 0;
}

std::int64_t RecognitionWorker::streamPosition(std::int64_t utterancePosition) const
{
    // The last stretch that begins at or before the position.
    auto piece = std::upper_bound(m_utterancePieces.begin(), m_utterancePieces.end(), utterancePosition,
        [](std::int64_t position, const auto &p) { return position < p.first; });
    if (piece == m_utterancePieces.begin())
        return utterancePosition;
    --piece;
    // With stretches {0, 5000} and {1600, 9800}, position 2000 lies 400 into the second and maps
    // to 10200.
    return piece->second + (utterancePosition - piece->first);
}

RecognitionWorker::Result RecognitionWorker::result(const SpeechSegment &segment, bool final) const
{
    Result r { m_run, formatTranscript(segment.text), final, {} };
    if (!r.text.isEmpty()) {
        // With those stretches, a segment from 800 to 1600 gives 5800 to 6600; mapping its end
        // directly would give 9800, beyond the gap.
        r.start = streamPosition(segment.start);
        // The last sample heard, so an end at a gap stays in the stretch before it.
        r.end = segment.end > segment.start ? streamPosition(segment.end - 1) + 1 : r.start;
    }
    return r;
}

void RecognitionWorker::decode(std::span<const std::int16_t> samples, std::int64_t at)
{
    try {
        // Audio dropped in between starts a new stretch.
        if (m_utterancePieces.empty()
            || m_utterancePieces.back().second + (m_utteranceSamples - m_utterancePieces.back().first) != at)
            m_utterancePieces.emplace_back(m_utteranceSamples, at);
        m_utteranceSamples += std::int64_t(samples.size());
        m_engine->process(samples);
        const bool inSpeech = m_engine->inSpeech();
        m_sinceHypothesis += samples.size();
        m_runSamples += samples.size();
        // First speech restarts the run's count, so silence before it does not use up the 20 s,
        // and makes a partial due at once.
        if (inSpeech && !m_heardSpeech) {
            m_heardSpeech = true;
            m_runSamples = 0;
            m_sinceHypothesis = kHypothesisEverySamples;
        }
        if (!m_heardSpeech)
            return;
        if (!inSpeech || m_runSamples >= kMaxRunSamples) {
            const Result final = result(m_engine->endUtterance(), true);
            // If a partial was already sent, even an empty final goes out, so the run still gets
            // its closing result.
            if (final.text.isEmpty() && m_lastSent.isEmpty()) {
                // Noise that decoded to nothing: keep listening in the same run.
                m_heardSpeech = false;
                startUtterance();
                return;
            }
            finishRun(final);
            return;
        }
        if (m_sinceHypothesis >= kHypothesisEverySamples) {
            m_sinceHypothesis = 0;
            const Result partial = result(m_engine->hypothesis(), false);
            // Only a changed text is sent. An empty first hypothesis equals the cleared m_lastSent
            // and stays unsent.
            if (partial.text != m_lastSent) {
                m_lastSent = partial.text;
                m_handler(partial);
            }
        }
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void RecognitionWorker::finishRun(const Result &final)
{
    // Cleared before the handler runs, while m_openRun is left alone so append keeps queueing
    // audio for the carry.
    m_run = 0;
    // The request stays open: what is said until the next run begins waits for it.
    m_carryOpen = true;
    m_handler(final);
}

void RecognitionWorker::fail(const QString &error)
{
    m_carry.clear();
    m_carrySamples = 0;
    m_carryOpen = false;
    const quint64 run = m_run;
    m_run = 0;
    {
        std::lock_guard lock(m_mutex);
        // beginRun may already have opened a newer run while this one was failing; that one must
        // stay open.
        if (m_openRun == run)
            m_openRun = 0;
    }
    // Called after the unlock, so the handler can call beginRun without deadlocking.
    m_handler({ run, {}, false, error });
}

} // namespace orvanta::host
