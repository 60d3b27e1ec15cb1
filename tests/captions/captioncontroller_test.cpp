// SPDX-License-Identifier: GPL-3.0-or-later
// The caption action against a fake host on the same channels.
#include "support/eventloop.h"

#include "core/state/appscope.h"
#include "features/captions/application/captioncontroller.h"
#include "features/captions/data/nativespeech.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/eventchannel.h>
#include <orvanta/channel/methodchannel.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta::channel;
using orvanta::app::CaptionController;
using orvanta::app::NativeSpeech;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

/// The host's speech channels, scripted: records calls, answers start/stop as told
/// (immediately or when released), sends events to the current listener.
class FakeSpeechHost : public StreamHandler {
public:
    explicit FakeSpeechHost(Endpoint &host)
        : m_methods(host, names::speech)
        , m_events(host, names::speechEvents)
    {
        m_events.setStreamHandler(this);
        // The handler captures this, so it must not outlive the host; the destructor takes it off
        // again.
        m_methods.setMethodCallHandler([this](const MethodCall &call, const MethodResultSink &result) {
            calls.push_back(call);
            if (holdReplies) {
                // Keeping a copy of the sink postpones the reply: the controller stays in its
                // starting state until releaseHeld answers.
                held.push_back(result);
                return;
            }
            answer(call.method, result);
        });
    }
    ~FakeSpeechHost() override
    {
        // Both handlers are removed while the channels are still alive, since members are
        // destroyed only after this body. A test can therefore destroy the host early and leave
        // the channels without anyone to answer.
        m_events.setStreamHandler(nullptr);
        m_methods.setMethodCallHandler({});
    }

    std::optional<MethodError> onListen(const Value &, EventSink sink) override
    {
        m_sink = sink;
        return std::nullopt;
    }
    std::optional<MethodError> onCancel(const Value &) override
    {
        m_sink = {};
        return std::nullopt;
    }

    void answer(const QString &method, const MethodResultSink &result) const
    {
        // Whatever isn't "start" takes the stop outcome. An empty code means success, so a fresh
        // host accepts both calls.
        const QString failure = method == "start" ? startFailure : stopFailure;
        if (failure.isEmpty())
            result.success();
        else
            result.error(failure, "Speech recognizer unavailable for this language");
    }
    void releaseHeld()
    {
        // Each held reply is answered as the latest call's method, so hold calls of one kind at a
        // time.
        for (const auto &sink : held)
            answer(calls.back().method, sink);
        held.clear();
    }
    void send(const Value &event) const { m_sink.success(event); }
    bool listening() const { return m_sink.active(); }
    int count(const QString &method) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const MethodCall &c) { return c.method == method; }));
    }

    std::vector<MethodCall> calls;
    std::vector<MethodResultSink> held;
    bool holdReplies = false;
    QString startFailure;
    QString stopFailure;

private:
    MethodChannel m_methods;
    EventChannel m_events;
    EventSink m_sink;
};

class Captions : public ::testing::Test {
protected:
    /// Turns captions on and waits until the host answered.
    void turnOn(CaptionController &c)
    {
        c.toggle();
        // Waits for the end of starting, not for captions to be on, so a refused start ends the
        // wait too; callers check the outcome themselves.
        ASSERT_TRUE(waitUntil([&] { return !c.starting(); }));
        drainEvents();
    }
    void transcript(const QString &t)
    {
        host.send(t);
        // The event has to pass through the event loop before the controller's chunks can be
        // compared.
        drainEvents();
    }

    // Declaration order matters: the host and the speech client use the messenger's endpoints, so
    // it is built first and destroyed last.
    Messenger messenger;
    FakeSpeechHost host { messenger.host() };
    NativeSpeech speech { messenger.app() };
};

} // namespace

TEST_F(Captions, TurningOnStartsEnglishSubscribesAndRunsTheChunkTimer)
{
    CaptionController c(speech);
    EXPECT_FALSE(c.captionsOn());
    EXPECT_EQ(c.localeLabel(), "EN");
    EXPECT_EQ(c.tooltip(), "Enable captions");
    // Attached before the press so that the count covers the whole start: exactly one change, from
    // off to on.
    QSignalSpy on(&c, &CaptionController::captionsOnChanged);
    turnOn(c);
    ASSERT_EQ(host.calls.size(), 1u);
    // Compares method and arguments together, so an extra argument or another locale fails as
    // well.
    EXPECT_EQ(host.calls[0], (MethodCall { "start", ValueMap { { "locale", "en-US" } } }));
    EXPECT_TRUE(c.captionsOn());
    EXPECT_EQ(on.count(), 1);
    EXPECT_EQ(c.tooltip(), "Disable captions");
    EXPECT_TRUE(c.chunkTimerActive());
    EXPECT_TRUE(host.listening());
}

TEST_F(Captions, TranscriptsBecomeChunksAndRestartsResetTheChunking)
{
    CaptionController c(speech);
    turnOn(c);
    transcript("hello world");
    EXPECT_EQ(c.currentChunk(), "hello world");
    c.commitChunk();
    EXPECT_EQ(c.currentChunk(), "");
    EXPECT_EQ(c.previousChunk(), "hello world");
    transcript("hello world how are you");
    EXPECT_EQ(c.currentChunk(), "how are you");
    EXPECT_EQ(c.previousChunk(), "hello world");
    c.commitChunk();
    // A new recognition run starts its transcript from scratch.
    transcript("so");
    EXPECT_EQ(c.currentChunk(), "so");
    EXPECT_EQ(c.previousChunk(), "how are you");
    // The second commit had brought the length to 23. "so" has only 2 characters, so it counts as
    // a new run and the length falls back to 0.
    EXPECT_EQ(c.chunker().committedLength(), 0);
}

TEST_F(Captions, ANonTextEventIsIgnoredAndTheSubscriptionGoesOn)
{
    CaptionController c(speech);
    turnOn(c);
    host.send(Value(std::int64_t { 42 }));
    drainEvents();
    // The number alone would leave the chunk empty even if the subscription had died; the text
    // after it proves that events still arrive.
    transcript("still here");
    EXPECT_EQ(c.currentChunk(), "still here");
}

TEST_F(Captions, WhileStartingTranscriptsUpdateTheChunkAndASecondPressIsIgnored)
{
    host.holdReplies = true;
    CaptionController c(speech);
    c.toggle();
    // The host has a listener although "start" is still unanswered, so the subscription doesn't
    // wait for the reply. That is what lets early words through.
    ASSERT_TRUE(waitUntil([&] { return host.calls.size() == 1 && host.listening(); }));
    EXPECT_TRUE(c.starting());
    transcript("early words");
    EXPECT_EQ(c.currentChunk(), "early words");
    EXPECT_FALSE(c.captionsOn());

    c.toggle();
    drainEvents();
    // Still one call: the second press neither repeated "start" nor sent a "stop".
    EXPECT_EQ(host.calls.size(), 1u);

    // Lets later calls be answered at once. The reply already held is sent by releaseHeld,
    // whatever this flag says.
    host.holdReplies = false;
    host.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return c.captionsOn(); }));
    EXPECT_FALSE(c.starting());
}

TEST_F(Captions, AFailedStartLeavesCaptionsOffSilently)
{
    for (const QString &failure : { QStringLiteral("START_FAILED"), QStringLiteral("") }) {
        // Each round has its own messenger, because the fixture's host is already answering on the
        // shared one.
        Messenger m;
        std::optional<FakeSpeechHost> fake;
        fake.emplace(m.host());
        fake->startFailure = failure;
        // Here the empty string stands for having no host at all, not for success as it does
        // inside the fake. Destroying the fake removes its handlers before the controller makes
        // its call.
        if (failure.isEmpty())
            fake.reset(); // nothing answers: not implemented
        NativeSpeech s(m.app());
        CaptionController c(s);
        c.toggle();
        ASSERT_TRUE(waitUntil([&] { return !c.starting(); }));
        drainEvents();
        EXPECT_FALSE(c.captionsOn()) << failure.toStdString();
        EXPECT_FALSE(c.chunkTimerActive());
        // The subscription is made before the outcome is known, so a failed start has to undo it.
        EXPECT_FALSE(c.subscribed());
        if (fake) {
            EXPECT_FALSE(fake->listening());
        }
    }
}

TEST_F(Captions, TurningOffStopsAndClearsBothLines)
{
    CaptionController c(speech);
    turnOn(c);
    transcript("hello world");
    c.commitChunk();
    transcript("hello world how are you");
    // Attached after the transcripts, so only signals caused by turning off are counted. At least
    // one is required, leaving open whether the two lines clear in one signal or two.
    QSignalSpy chunks(&c, &CaptionController::chunksChanged);
    c.toggle();
    ASSERT_TRUE(waitUntil([&] { return !c.captionsOn(); }));
    drainEvents();
    EXPECT_EQ(host.count("stop"), 1);
    EXPECT_EQ(c.currentChunk(), "");
    EXPECT_EQ(c.previousChunk(), "");
    EXPECT_GE(chunks.count(), 1);
    EXPECT_FALSE(c.chunkTimerActive());
    EXPECT_FALSE(host.listening());
    // And on again: a fresh start.
    turnOn(c);
    EXPECT_EQ(host.count("start"), 2);
    EXPECT_TRUE(c.captionsOn());
}

TEST_F(Captions, AFailedStopLeavesCaptionsOn)
{
    CaptionController c(speech);
    turnOn(c);
    host.stopFailure = "STOP_FAILED";
    c.toggle();
    // Captions stay on, so there is no state change to wait for. The test waits for the host to
    // get the call, then drains so the error reply can come back before the checks.
    ASSERT_TRUE(waitUntil([&] { return host.count("stop") == 1; }));
    drainEvents();
    EXPECT_TRUE(c.captionsOn());
    EXPECT_TRUE(c.chunkTimerActive());
}

TEST_F(Captions, DisposalStopsTheHostWithoutWaiting)
{
    // Held by pointer so it can be destroyed mid-test while the speech client and host live on.
    // Afterwards only the host can show that both the stop and the cancel arrived.
    auto c = std::make_unique<CaptionController>(speech);
    turnOn(*c);
    c.reset();
    ASSERT_TRUE(waitUntil([&] { return host.count("stop") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !host.listening(); }));
}

TEST_F(Captions, TheChunkTimerCommitsEveryThreeSeconds)
{
    EXPECT_EQ(CaptionController::kChunkCommitIntervalMs, 3000);
    CaptionController c(speech);
    turnOn(c);
    transcript("hello world");
    // Attached after the transcript, whose own signal would otherwise end the wait at once; the
    // next one is the timer's commit.
    QSignalSpy chunks(&c, &CaptionController::chunksChanged);
    // The timer has been running since turnOn, so its 3000 ms tick is due within this wait, with
    // 500 ms or more to spare.
    ASSERT_TRUE(chunks.wait(3500));
    EXPECT_EQ(c.previousChunk(), "hello world");
    EXPECT_EQ(c.currentChunk(), "");
}
