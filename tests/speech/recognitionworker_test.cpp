// SPDX-License-Identifier: GPL-3.0-or-later
// The recognition worker driven through the engine interface by a scripted engine, so the
// times it publishes can be checked to the sample.
#include "support/eventloop.h"

#include "speech/recognitionworker.h"
#include "speech/speechengine.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace orvanta::host;
using orvanta::test::waitUntil;

namespace {

// A tenth of a second at 16 kHz; the sample positions expected below are multiples of it.
constexpr std::size_t kChunk = 1600;

/// Holds the engine inside process() while closed, so audio piles up in the worker.
struct Gate {
    // Guards both flags, which the test shares with the thread that runs the engine.
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    bool waiting = false;
};

/// Any non-zero sample is speech; each 0.2 s of speech heard is one more word.
class ScriptedEngine : public SpeechEngine {
public:
    ScriptedEngine(SpeechModel model, std::shared_ptr<Gate> gate)
        : m_model(std::move(model))
        , m_gate(std::move(gate))
    {
    }

    const SpeechModel &model() const override { return m_model; }
    void startUtterance() override
    {
        m_open = true;
        m_inSpeech = false;
        // Positions count from zero again in each utterance, so the worker must add where the
        // utterance began to place a result in the whole audio.
        m_fed = m_speech = 0;
        m_first = m_last = -1;
    }
    void process(std::span<const std::int16_t> samples) override
    {
        {
            std::unique_lock lock(m_gate->mutex);
            // Set under the mutex before the wait, so a test that sees it true knows this call is
            // stuck until the gate opens.
            m_gate->waiting = m_gate->closed;
            m_gate->changed.notify_all();
            m_gate->changed.wait(lock, [this] { return !m_gate->closed; });
            m_gate->waiting = false;
        }
        for (const std::int16_t sample : samples) {
            if (sample != 0) {
                // Set once per utterance, at the first non-zero sample; -1 means no speech yet.
                m_first = m_first < 0 ? m_fed : m_first;
                m_last = m_fed;
                ++m_speech;
            }
            ++m_fed;
        }
        // Only the block's last sample decides, so speech is over at the first block that ends in
        // silence.
        m_inSpeech = !samples.empty() && samples.back() != 0;
    }
    bool inSpeech() const override { return m_inSpeech; }
    SpeechSegment hypothesis() const override
    {
        if (m_first < 0)
            return {};
        QStringList words;
        // The bound is inclusive, so the shortest speech gives one word: 12800 samples give 12800
        // / 3200 = 4, plus one, so five words.
        for (std::int64_t i = 0; i <= m_speech / 3200; ++i)
            words << QStringLiteral("la");
        // The end is exclusive, one past the last non-zero sample, which leaves trailing silence
        // out.
        return { words.join(u' '), m_first, m_last + 1 };
    }
    SpeechSegment endUtterance() override
    {
        // The counters stay as they are until the next startUtterance(), so the closing hypothesis
        // can still use them.
        m_open = false;
        return hypothesis();
    }
    bool utteranceOpen() const override { return m_open; }
    bool usesDocuments() const override { return false; }
    void dropDocuments() override { }

private:
    SpeechModel m_model;
    std::shared_ptr<Gate> m_gate;
    bool m_open = false;
    bool m_inSpeech = false;
    std::int64_t m_fed = 0;
    std::int64_t m_speech = 0;
    std::int64_t m_first = -1;
    std::int64_t m_last = -1;
};

class ScriptedWorker : public ::testing::Test {
protected:
    using Result = RecognitionWorker::Result;

    // An ASSERT that fails while the gate is closed leaves the engine waiting without a time
    // limit. This body runs before the members are destroyed, so the engine is let go before the
    // worker goes.
    ~ScriptedWorker() override { release(); }

    /// Lets a held engine go on.
    void release()
    {
        {
            // Changed under the mutex so that the engine cannot miss the wake-up between testing
            // the flag and going to sleep.
            std::lock_guard lock(gate->mutex);
            gate->closed = false;
        }
        gate->changed.notify_all();
    }

    /// Appends chunks of silence or speech (the flag per chunk) to the worker.
    void append(std::initializer_list<std::pair<int, bool>> stretches)
    {
        for (const auto &[chunks, speech] : stretches) {
            const std::vector<std::int16_t> chunk(kChunk, speech ? std::int16_t(1000) : std::int16_t(0));
            for (int i = 0; i < chunks; ++i)
                worker.append(chunk);
        }
    }
    std::vector<Result> results()
    {
        // Returns a copy, because the worker's callback may add to the vector while the caller
        // looks through it.
        std::lock_guard lock(mutex);
        return published;
    }
    bool finalOf(quint64 run)
    {
        const auto all = results();
        return std::any_of(all.begin(), all.end(), [run](const Result &r) { return r.run == run && r.final; });
    }

    const SpeechModel model { QStringLiteral("en-US"), {}, {}, {} };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::mutex mutex;
    std::vector<Result> published;
    // Declared last and so destroyed first: its callback uses the mutex and the vector above,
    // which must outlive it.
    RecognitionWorker worker {
        [this](const Result &r) {
            std::lock_guard lock(mutex);
            published.push_back(r);
        },
        [gate = gate](const SpeechModel &m, const QStringList &) { return std::make_unique<ScriptedEngine>(m, gate); },
    };
};

} // namespace

TEST_F(ScriptedWorker, ResultsGiveTheirPlaceInTheAudioAcrossRunsAndTheAudioCarriedBetweenThem)
{
    worker.beginRun(1, model);
    append({ { 2, false }, { 8, true }, { 2, false } }); // speech at [3200, 16000)
    ASSERT_TRUE(waitUntil([&] { return finalOf(1); }));
    // Said before the next run begins: kept for it, then the rest live.
    append({ { 2, false }, { 2, true } }); // from 19200: speech from 22400
    // Without the two speech chunks carried over, this run would start at 25600 and have 4800
    // speech samples, so only two words.
    worker.beginRun(2, model);
    append({ { 3, true }, { 2, false } }); // speech until 30400
    ASSERT_TRUE(waitUntil([&] { return finalOf(2); }));

    const auto all = results();
    // Nothing may be published after a run's final result.
    ASSERT_TRUE(all.back().final);
    std::vector<Result> first, second;
    for (const Result &r : all) {
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        (r.run == 1 ? first : second).push_back(r);
    }
    ASSERT_GE(first.size(), 2U);
    for (const Result &partial : first) {
        // The start stays fixed from the first partial on, while the end moves up to 16000.
        EXPECT_EQ(partial.start, 3200) << partial.text.toStdString();
        EXPECT_LE(partial.end, 16000);
        EXPECT_GT(partial.end, partial.start);
    }
    // The engine says "la"; the capital is added on the way to the callback.
    EXPECT_EQ(first.back().text, "La la la la la");
    EXPECT_EQ(first.back().end, 16000);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().text, "La la la");
    EXPECT_EQ(second.back().start, 22400);
    EXPECT_EQ(second.back().end, 30400);
}

TEST_F(ScriptedWorker, ResultsAfterDroppedAudioKeepTheirPlaceInTheAudio)
{
    // Closed before the run begins, so the engine is held at its very first block.
    gate->closed = true;
    worker.beginRun(1, model);
    append({ { 1, false } });
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(gate->mutex);
        return gate->waiting;
    }));
    // While the engine is held, more than the worker keeps piles up: the oldest goes.
    append({ { 13, false }, { 6, true }, { 5, false } }); // speech at [22400, 32000)
    release();
    ASSERT_TRUE(waitUntil([&] { return finalOf(1); }));

    // Shows that audio really was lost; otherwise the positions below would prove nothing about
    // dropping.
    EXPECT_GT(worker.droppedSamples(), 0);
    const Result final = results().back();
    // 9600 speech samples give 3 + 1 words, so the loss fell within the silence before them.
    EXPECT_EQ(final.text, "La la la la");
    EXPECT_EQ(final.start, 22400);
    EXPECT_EQ(final.end, 32000);
}
