// SPDX-License-Identifier: GPL-3.0-or-later
// The speech channels end to end against the real default microphone: the private
// PulseAudio server of scripts/testenv.sh with flite speech played into it.
#include "support/eventloop.h"
#include "support/virtualmic.h"

#include "speech/microphoneinput.h"
#include "speech/speechrecognizer.h"
#include "window/hostchannels.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/eventchannel.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta::channel;
using orvanta::host::HostChannels;
using orvanta::host::MicrophoneInput;
using orvanta::host::SpeechRecognizer;
using orvanta::test::VirtualMic;
using orvanta::test::waitUntil;
using orvanta::test::wordRecall;
using orvanta::test::wordsOf;

namespace {

// Stable over repeated runs: all sentences together come back with 81-96 % of their
// words, a single sentence with 70-100 % (the first one heard is the weakest while the
// recogniser adapts to the voice). Silence or a broken pipeline gives 0 %.
constexpr double kWordThreshold = 0.7;
constexpr double kSentenceThreshold = 0.5;

const QStringList kSentences = {
    QStringLiteral("Good morning everyone and thank you for joining this call."),
    QStringLiteral("Today I will walk you through the results of the last quarter."),
    QStringLiteral("Let us look at the numbers on the next page."),
};

MethodResult call(Messenger &messenger, const QString &method, const Value &args = {})
{
    std::optional<MethodResult> result;
    MethodChannel(messenger.app(), names::speech).invokeMethod(method, args, [&](MethodResult r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(MethodResult::failure("timeout", ""));
}

int sourceOutputs()
{
    QProcess pactl;
    pactl.start(
        QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs") });
    pactl.waitForFinished();
    // index, source, client, driver, spec; the server's own loopbacks have no client.
    int count = 0;
    for (const QString &line : QString::fromUtf8(pactl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        count += line.split(u'\t').value(2) != u"-";
    return count;
}

class SpeechVirtualMic : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!VirtualMic::available())
            GTEST_SKIP() << "needs the virtual microphone of scripts/testenv.sh (run scripts/test)";
        channels = std::make_unique<HostChannels>(messenger.host(), nullptr);
        stream = EventStream::create(messenger.app(), names::speechEvents);
        subscription = stream->listen();
        QObject::connect(subscription.get(), &EventSubscription::event,
            [this](const Value &v) { events << v.toText().value_or(QStringLiteral("<not text>")); });
        QObject::connect(&channels->speechRecognizer(), &SpeechRecognizer::runFinished, [this](const QString &t) {
            finals << t;
            // Behind the final's event, which is already on its way through the messenger.
            QMetaObject::invokeMethod(
                &messenger, [this] { events << QStringLiteral("<final>"); }, Qt::QueuedConnection);
        });
        ASSERT_TRUE(waitUntil([&] { return channels->speechStreamHandler().hasListener(); }));
    }

    MicrophoneInput &microphone() { return dynamic_cast<MicrophoneInput &>(channels->speechRecognizer().audioInput()); }

    Messenger messenger;
    std::unique_ptr<HostChannels> channels;
    std::shared_ptr<EventStream> stream;
    std::unique_ptr<EventSubscription> subscription;
    QStringList events;
    QStringList finals;
    QTemporaryDir dir;
};

} // namespace

TEST_F(SpeechVirtualMic, SpokenSentencesComeBackAsTranscriptEventsRunByRun)
{
    const QString wav = dir.filePath("talk.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, kSentences));
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({}));
    EXPECT_EQ(channels->speechRecognizer().locale(), "en-US");
    ASSERT_TRUE(VirtualMic::play(wav));
    ASSERT_TRUE(waitUntil([&] { return finals.size() >= kSentences.size(); }, 20000))
        << events.join(u'|').toStdString();

    for (qsizetype i = 0; i < kSentences.size(); ++i) {
        const double recall = wordRecall(wordsOf(kSentences[i]), wordsOf(finals[i]));
        EXPECT_GE(recall, kSentenceThreshold) << finals[i].toStdString();
        std::cout << "sentence " << i + 1 << ": " << int(recall * 100) << "% of words: \"" << finals[i].toStdString()
                  << "\"\n";
    }
    const double recall = wordRecall(wordsOf(kSentences.join(u' ')), wordsOf(finals.join(u' ')));
    std::cout << "all sentences: " << int(recall * 100) << "% of words\n";
    EXPECT_GE(recall, kWordThreshold);
    // Each final is the last event of its run; the next run's first event starts afresh.
    for (qsizetype i = 0; i + 1 < events.size(); ++i) {
        if (i == 0 || events[i] != "<final>" || events[i + 1] == "<final>" || events[i - 1].isEmpty())
            continue;
        EXPECT_FALSE(events[i + 1].startsWith(events[i - 1])) << events.join(u'|').toStdString();
    }
    EXPECT_FALSE(events.contains("<not text>"));
    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
}

TEST_F(SpeechVirtualMic, ProtocolStartStopAndLocales)
{
    const MethodResult unavailable
        = MethodResult::failure("START_FAILED", "Speech recognizer unavailable for this language");
    EXPECT_EQ(call(messenger, "start", ValueMap { { "locale", "hu-HU" } }), unavailable);
    EXPECT_FALSE(channels->speechRecognizer().isRunning());
    EXPECT_EQ(sourceOutputs(), 0);

    EXPECT_EQ(call(messenger, "start", ValueMap {}), MethodResult::success({}));
    EXPECT_EQ(channels->speechRecognizer().locale(), "en-US");
    EXPECT_EQ(sourceOutputs(), 1);
    // A start while running keeps the first locale, even an unsupported one.
    EXPECT_EQ(call(messenger, "start", ValueMap { { "locale", "hu-HU" } }), MethodResult::success({}));
    EXPECT_EQ(channels->speechRecognizer().locale(), "en-US");

    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
    EXPECT_FALSE(channels->speechRecognizer().isRunning());
    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
    // Stopped recognition lets go of the microphone; a new start opens it again.
    EXPECT_TRUE(waitUntil([&] { return sourceOutputs() == 0; }, 10000));
    EXPECT_EQ(call(messenger, "start", ValueMap { { "locale", "en-US" } }), MethodResult::success({}));
    EXPECT_EQ(microphone().captureOpens(), 2);
    EXPECT_EQ(sourceOutputs(), 1);

    // And it still hears: speech after the restart of recognition becomes events.
    const QString wav = dir.filePath("again.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { kSentences[2] }));
    ASSERT_TRUE(VirtualMic::play(wav));
    // A stray final from the noise floor may come first: judge everything heard.
    const auto heard = [&] { return wordRecall(wordsOf(kSentences[2]), wordsOf(finals.join(u' '))); };
    waitUntil([&] { return !finals.isEmpty() && heard() >= kSentenceThreshold; }, 15000);
    EXPECT_GE(heard(), kSentenceThreshold) << events.join(u'|').toStdString();

    EXPECT_EQ(call(messenger, "pause"), MethodResult::notImplemented());
}

TEST_F(SpeechVirtualMic, StoppedRecognitionSendsNothing)
{
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({}));
    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
    const QString wav = dir.filePath("ignored.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { kSentences[0] }));
    ASSERT_TRUE(VirtualMic::play(wav));
    QThread::msleep(1500);
    orvanta::test::drainEvents();
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
}

TEST_F(SpeechVirtualMic, StopLetsGoOfTheMicrophoneAndStartTakesItAgain)
{
    ASSERT_EQ(sourceOutputs(), 0);
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({}));
    ASSERT_TRUE(waitUntil([&] { return sourceOutputs() == 1; }, 5000));
    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
    EXPECT_TRUE(waitUntil([&] { return sourceOutputs() == 0; }, 10000)) << "the stream closes";
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({}));
    EXPECT_TRUE(waitUntil([&] { return sourceOutputs() == 1; }, 5000));
    EXPECT_EQ(call(messenger, "stop"), MethodResult::success({}));
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({})) << "a start right after a stop";
    QThread::msleep(500);
    orvanta::test::drainEvents();
    EXPECT_EQ(sourceOutputs(), 1);
}

namespace {

QString pactl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// A suspended source delivers nothing and Qt stops the stream: the recogniser opens the
// microphone again (0.3 s after noticing, then every 2 s) and hears speech once the source
// resumes.
TEST_F(SpeechVirtualMic, SuspendedMicrophoneIsOpenedAgainAndHeardAfterResume)
{
    EXPECT_EQ(call(messenger, "start"), MethodResult::success({}));
    SpeechRecognizer &recognizer = channels->speechRecognizer();
    pactl({ "suspend-source", "vmic", "1" });
    ASSERT_TRUE(waitUntil([&] { return recognizer.inputReopens() >= 1; }, 10000));
    pactl({ "suspend-source", "vmic", "0" });
    const std::uint64_t before = recognizer.inputSamples();
    ASSERT_TRUE(waitUntil([&] { return recognizer.inputSamples() > before + 16000; }, 10000));

    const QString wav = dir.filePath("resumed.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { kSentences[0] }));
    finals.clear();
    ASSERT_TRUE(VirtualMic::play(wav));
    const auto heard = [&] { return wordRecall(wordsOf(kSentences[0]), wordsOf(finals.join(u' '))); };
    waitUntil([&] { return heard() >= kSentenceThreshold; }, 15000);
    EXPECT_GE(heard(), kSentenceThreshold) << events.join(u'|').toStdString();
}
