// SPDX-License-Identifier: GPL-3.0-or-later
// The recogniser's parts without a microphone: resampling, models, the decoder, and the
// recogniser fed from files.
#include "support/eventloop.h"
#include "support/virtualmic.h"

#include "speech/audioresampler.h"
#include "speech/microphoneinput.h"
#include "speech/pocketsphinxengine.h"
#include "speech/recognitionworker.h"
#include "speech/speecherror.h"
#include "speech/speechmethodhandler.h"
#include "speech/speechmodel.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orvanta::host;
using orvanta::test::VirtualMic;
using orvanta::test::waitUntil;
using orvanta::test::wordRecall;
using orvanta::test::wordsOf;

namespace {

struct ResampleCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    QAudioFormat::SampleFormat format;
    int rate;
    int channels;
};

class Resampler : public ::testing::TestWithParam<ResampleCase> { };

// One second of a 440 Hz tone at half scale in the given format.
QByteArray tone(const ResampleCase &c)
{
    QByteArray out;
    // One pass per frame, so c.rate passes make one second; each channel of a frame gets the same
    // value.
    for (int i = 0; i < c.rate; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / c.rate);
        for (int ch = 0; ch < c.channels; ++ch) {
            switch (c.format) {
            case QAudioFormat::Int16: {
                const auto s = std::int16_t(v * 32767);
                out.append(reinterpret_cast<const char *>(&s), 2);
                break;
            }
            case QAudioFormat::Int32: {
                const auto s = std::int32_t(v * 2147483647.0);
                out.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            case QAudioFormat::Float: {
                const auto s = float(v);
                out.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            default: {
                // Unsigned samples have their zero at 128, so half scale runs from about 64 to
                // 191.
                const auto s = std::uint8_t(128 + v * 127);
                out.append(char(s));
            }
            }
        }
    }
    return out;
}

} // namespace

TEST_P(Resampler, GivesOneSecondOf16kMonoWithTheSameTone)
{
    const ResampleCase c = GetParam();
    QAudioFormat format;
    format.setSampleFormat(c.format);
    format.setSampleRate(c.rate);
    format.setChannelCount(c.channels);
    AudioResampler resampler(format);
    const QByteArray input = tone(c);
    std::vector<std::int16_t> out;
    // In device-sized pieces, as the microphone delivers them.
    const qsizetype piece = 1024 * format.bytesPerFrame();
    for (qsizetype at = 0; at < input.size(); at += piece) {
        // The last piece is usually shorter: 48 kHz mono Int16 is 96000 bytes, 46 pieces of 2048
        // and one of 1792. Pieces are whole frames, so no frame is split between two calls.
        auto part = resampler.process(input.constData() + at, std::min(piece, input.size() - at));
        out.insert(out.end(), part.begin(), part.end());
    }
    // Samples still held back after the last piece belong to the second too, so they are added
    // before the length is checked.
    auto tail = resampler.flush();
    out.insert(out.end(), tail.begin(), tail.end());

    EXPECT_NEAR(double(out.size()), 16000.0, 40.0);
    // 440 Hz crosses zero upwards 440 times a second.
    int rising = 0;
    double energy = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Adds one for each step from below zero to zero or above. The tone begins at zero, so its
        // first rise has no negative sample before it and may go uncounted, which the tolerance of
        // 3 allows for.
        rising += out[i - 1] < 0 && out[i] >= 0;
        energy += double(out[i]) * out[i];
    }
    EXPECT_NEAR(rising, 440, 3);
    const double rms = std::sqrt(energy / double(out.size())) / 32768.0;
    // Half scale sine: RMS 0.354; stereo downmix may lower it by 3 dB at most.
    EXPECT_GT(rms, 0.24);
    // Adding two equal channels without halving would give about 0.71 and fail here. At the lower
    // bound, a 3 dB loss leaves 0.354 × 0.707 = 0.25, still above 0.24.
    EXPECT_LT(rms, 0.37);
}

// The cases cover lowering the rate by whole and fractional factors, mixing two channels down, and
// a source already at 16 kHz where only the sample format changes.
INSTANTIATE_TEST_SUITE_P(Formats, Resampler,
    ::testing::Values(ResampleCase { "s16_48k_mono", QAudioFormat::Int16, 48000, 1 },
        ResampleCase { "s16_44k_stereo", QAudioFormat::Int16, 44100, 2 },
        ResampleCase { "float_48k_stereo", QAudioFormat::Float, 48000, 2 },
        ResampleCase { "s32_96k_mono", QAudioFormat::Int32, 96000, 1 },
        ResampleCase { "u8_16k_mono", QAudioFormat::UInt8, 16000, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SpeechModelCatalog, FindsOnlyInstalledLocales)
{
    const SpeechModelCatalog debian;
    // Letter case and the choice of hyphen or underscore do not matter, but the region does:
    // neither another English region nor the bare language falls back to en-US.
    struct Case {
        const char *locale;
        bool found;
    } cases[] = { { "en-US", true }, { "en_US", true }, { "EN-us", true }, { "hu-HU", false }, { "en-GB", false },
        { "", false }, { "en", false } };
    for (const Case &c : cases) {
        const auto model = debian.find(c.locale);
        EXPECT_EQ(model.has_value(), c.found) << c.locale;
        if (model) {
            // However the request was spelt, the model carries the one normal form.
            EXPECT_EQ(model->locale, "en-US");
        }
    }
    // The same locale is not found in an empty directory, so a match depends on the files there
    // and not on a built-in list.
    QTemporaryDir empty;
    EXPECT_FALSE(SpeechModelCatalog(empty.path()).find("en-US").has_value());
}

TEST(FormatTranscript, SentenceCaseWithoutPunctuation)
{
    // A lone "i" becomes a capital anywhere in the text, while words that merely begin with it,
    // such as "is", stay small after the first word.
    const std::pair<const char *, const char *> cases[] = {
        { "", "" },
        { "hello world", "Hello world" },
        { "i think i can", "I think I can" },
        { "it is mine", "It is mine" },
    };
    for (auto [in, want] : cases)
        EXPECT_EQ(formatTranscript(in), want) << in;
}

TEST(WavFile, RejectsWhatItCannotRead)
{
    QTemporaryDir dir;
    EXPECT_THROW(readWavAs16kMono(dir.filePath("missing.wav")), AudioInputError);
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF\x04\0\0\0WAVEjunk");
    // Closed before reading so that buffered bytes reach the file, which the reader opens by name.
    junk.close();
    EXPECT_THROW(readWavAs16kMono(junk.fileName()), AudioInputError);
}

class SpeechFiles : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share the two generated files and must not
    // change them.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(VirtualMic::makeSpeech(
            s_dir->filePath("two.wav"), { QString::fromUtf8(kFirst), QString::fromUtf8(kSecond) }));
        ASSERT_TRUE(VirtualMic::makeSilence(s_dir->filePath("quiet.wav"), 3.0));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory with its files.
        delete s_dir;
        s_dir = nullptr;
    }
    static QString file(const char *name) { return s_dir->filePath(QString::fromLatin1(name)); }

    static constexpr const char *kFirst = "Good morning everyone and thank you for joining this call.";
    static constexpr const char *kSecond = "Let us look at the numbers on the next page.";
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(SpeechFiles, DecoderHearsTheSentenceAndItsEnd)
{
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    PocketSphinxEngine decoder(*model);
    const std::vector<std::int16_t> audio = readWavAs16kMono(file("two.wav"));
    decoder.startUtterance();
    // An end counts only after speech was heard; otherwise the silent lead would stop the loop at
    // its first block.
    bool heard = false, ended = false;
    std::size_t at = 0;
    // The step is still taken after the block that sets ended, so at is then the number of samples
    // fed: an end noticed in the block from 64000 leaves it at 65600. The checks below and the
    // second utterance rely on this.
    for (; at < audio.size() && !ended; at += 1600) {
        decoder.process(std::span(audio).subspan(at, std::min<std::size_t>(1600, audio.size() - at)));
        heard = heard || decoder.inSpeech();
        ended = heard && !decoder.inSpeech();
    }
    ASSERT_TRUE(ended);
    const SpeechSegment first = decoder.endUtterance();
    // Asks for a share of the spoken words, since a real decoder rarely returns the exact
    // sentence.
    EXPECT_GE(wordRecall(wordsOf(kFirst), wordsOf(first.text)), 0.6) << first.text.toStdString();
    // The detector ends the first sentence before the second begins (1.2 s pause).
    EXPECT_LT(double(at) / 16000.0, 0.5 + 4.5);
    // Its words begin after the 0.5 s lead and last seconds.
    EXPECT_GE(first.start, 8000 - 1600);
    EXPECT_GT(first.end - first.start, 2 * 16000);
    // A segment cannot end later than the audio fed so far.
    EXPECT_LE(first.end, std::int64_t(at));

    // The second utterance's times count from its own start, past the silence the
    // detector skipped.
    const std::size_t secondFrom = at;
    // Feeding goes on from at without a gap, so the decoder gets the rest of the pause first.
    decoder.startUtterance();
    heard = ended = false;
    for (; at < audio.size() && !ended; at += 1600) {
        decoder.process(std::span(audio).subspan(at, std::min<std::size_t>(1600, audio.size() - at)));
        heard = heard || decoder.inSpeech();
        ended = heard && !decoder.inSpeech();
    }
    const SpeechSegment second = decoder.endUtterance();
    EXPECT_GE(wordRecall(wordsOf(kSecond), wordsOf(second.text)), 0.6) << second.text.toStdString();
    // Adding secondFrom puts both sentences on the file's time line. They must lie at least 1 s
    // apart, which leaves 0.2 s of the 1.2 s pause as slack.
    EXPECT_GE(std::int64_t(secondFrom) + second.start, first.end + 16000);
    EXPECT_GT(second.end - second.start, 16000);
    EXPECT_LE(std::int64_t(secondFrom) + second.end, std::int64_t(at));
}

TEST_F(SpeechFiles, NoiseAloneGivesNoTranscript)
{
    auto input = std::make_unique<WavFileInput>(file("quiet.wav"), 0.0);
    // The recogniser takes ownership of the input, so this reference is taken before the move and
    // holds while the recogniser lives.
    WavFileInput &wav = *input;
    SpeechRecognizer recognizer(std::move(input));
    QStringList events;
    recognizer.onTranscription = [&](const QString &t) { events << t; };
    recognizer.start("en-US");
    ASSERT_TRUE(waitUntil([&] { return !wav.isRunning(); }, 10000));
    // The load time is negative until the model is ready. Without this wait, an empty list could
    // just mean that decoding had not begun.
    ASSERT_TRUE(waitUntil([&] { return recognizer.worker().modelLoadMs() >= 0; }, 10000));
    orvanta::test::drainEvents();
    // Gives the worker time to finish what it has queued; the second drain then delivers anything
    // it posted meanwhile.
    QThread::msleep(500);
    orvanta::test::drainEvents();
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
}

TEST_F(SpeechFiles, EachRunStartsAFreshTranscriptAfterAFinalResult)
{
    auto input = std::make_unique<WavFileInput>(file("two.wav"), 1.0);
    WavFileInput &wav = *input;
    SpeechRecognizer recognizer(std::move(input));
    QStringList events;
    QStringList finals;
    recognizer.onTranscription = [&](const QString &t) { events << t; };
    // The marker goes into the same list as the transcripts, so their order shows where one run
    // ends and the next begins.
    QObject::connect(&recognizer, &SpeechRecognizer::runFinished, [&](const QString &t) {
        finals << t;
        events << QStringLiteral("<final>");
    });
    recognizer.start("en-US");
    // Also ends when the file has run out after one final, so a missing second one is not waited
    // for the full 30 s; the next wait gives it 5 s more.
    ASSERT_TRUE(waitUntil([&] { return finals.size() >= 2 || (!wav.isRunning() && finals.size() >= 1); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return finals.size() >= 2; }, 5000)) << events.join('|').toStdString();

    EXPECT_GE(wordRecall(wordsOf(kFirst), wordsOf(finals[0])), 0.6) << finals[0].toStdString();
    EXPECT_GE(wordRecall(wordsOf(kSecond), wordsOf(finals[1])), 0.6) << finals[1].toStdString();
    // The first event after the first final belongs to the new run: it does not carry
    // the old transcript, and it is shorter than it.
    const qsizetype boundary = events.indexOf(QStringLiteral("<final>"));
    // At least one transcript must come before the marker, because the entry at boundary - 1 is
    // read below.
    ASSERT_GE(boundary, 1);
    ASSERT_GT(events.size(), boundary + 1);
    const QString next = events[boundary + 1];
    EXPECT_FALSE(next.startsWith(finals[0])) << next.toStdString();
    // A new run opens with its first few words, so it should be shorter than the whole sentence
    // before it.
    EXPECT_LT(next.size(), finals[0].size()) << next.toStdString();
    // Partial transcripts of a run only grow from what it said before, word by word.
    EXPECT_TRUE(events[boundary - 1] == finals[0]);
}

TEST_F(SpeechFiles, StopDropsTranscriptsAndStartReusesTheRunningInput)
{
    auto input = std::make_unique<WavFileInput>(file("two.wav"), 1.0);
    WavFileInput &wav = *input;
    SpeechRecognizer recognizer(std::move(input));
    QStringList events;
    recognizer.onTranscription = [&](const QString &t) { events << t; };
    recognizer.start("en-US");
    // Stops in the middle of the speech, when further transcripts would follow if stop() did not
    // hold them back.
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }, 15000));
    recognizer.stop();
    EXPECT_FALSE(recognizer.isRunning());
    orvanta::test::drainEvents();
    // Counted after draining, so that events already on their way at the stop are not taken for
    // later ones.
    const qsizetype atStop = events.size();
    QThread::msleep(700);
    orvanta::test::drainEvents();
    EXPECT_EQ(events.size(), atStop);
    // Stopping ends recognition but leaves this input running, which the count of starts below
    // depends on.
    ASSERT_TRUE(wav.isRunning());
    recognizer.start("en-US");
    EXPECT_TRUE(recognizer.isRunning());
    // Still one: the second start() took up the running input and did not start it again.
    EXPECT_EQ(wav.starts(), 1);
    ASSERT_TRUE(waitUntil([&] { return events.size() > atStop; }, 15000));
}

TEST(SpeechWithoutMicrophone, StartFailsWithTheAudioSystemsReasonAndStaysOff)
{
    // The PulseAudio client library takes its server from this variable. With another value a
    // working microphone could let the start succeed, so the test is skipped.
    if (qgetenv("PULSE_SERVER") != "unix:/nonexistent/orvanta")
        GTEST_SKIP() << "runs as speech_nomic_tests, pointed at a sound server that does not exist";
    SpeechRecognizer recognizer(std::make_unique<orvanta::host::MicrophoneInput>());
    try {
        recognizer.start("en-US");
        // Reached only if start() did not throw; it records the failure and leaves the test.
        FAIL() << "started without a microphone";
    } catch (const orvanta::host::SpeechError &e) {
        EXPECT_EQ(e.kind(), orvanta::host::SpeechError::Case::AudioInputFailed);
        // The wording comes from the audio system and may vary, so it only has to be there; it is
        // printed for the reader of the log.
        EXPECT_FALSE(e.description().isEmpty());
        std::cout << "reason: " << e.description().toStdString() << "\n";
    }
    // A failed start must not leave the recogniser marked as running.
    EXPECT_FALSE(recognizer.isRunning());
}

TEST(SpeechStartArguments, LocaleDefaultsToEnglishUnlessGivenAsText)
{
    using orvanta::channel::Value;
    using orvanta::channel::ValueMap;
    // Only text under the key "locale" counts; a bare string, another key or a number gives the
    // default. Empty text is passed on as given, and the catalog finds no model for it, so it does
    // not turn into English.
    const std::pair<Value, const char *> cases[] = {
        { Value(), "en-US" },
        { Value("fr-FR"), "en-US" },
        { Value(ValueMap {}), "en-US" },
        { Value(ValueMap { { "language", "fr-FR" } }), "en-US" },
        { Value(ValueMap { { "locale", 42 } }), "en-US" },
        { Value(ValueMap { { "locale", "hu-HU" } }), "hu-HU" },
        { Value(ValueMap { { "locale", "" } }), "" },
    };
    for (const auto &[arguments, locale] : cases)
        EXPECT_EQ(orvanta::host::SpeechMethodHandler::localeOf(arguments), locale)
            << orvanta::channel::toDebugText(arguments).toStdString();
}
