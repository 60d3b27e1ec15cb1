// SPDX-License-Identifier: GPL-3.0-or-later
// The documents' language model: the words it takes from a text, pronunciations for the
// words the dictionary lacks, the model file, and recognition that uses it; and the
// recogniser's bounded audio queue.
#include "support/eventloop.h"
#include "support/smalldisk.h"
#include "support/speechdocuments.h"
#include "support/virtualmic.h"

#include "speech/documentmodel.h"
#include "speech/pocketsphinxengine.h"
#include "speech/recognitionworker.h"
#include "speech/speechmethodhandler.h"
#include "speech/speechmodel.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sphinxbase/err.h>

#include <fcntl.h>

using namespace orvanta::host;
using orvanta::test::VirtualMic;
using orvanta::test::waitUntil;
using orvanta::test::wordsOf;

namespace {

QString phrasesText(const std::vector<std::vector<QByteArray>> &phrases)
{
    QStringList out;
    for (const auto &phrase : phrases) {
        QStringList words;
        for (const QByteArray &w : phrase)
            words << QString::fromUtf8(w);
        out << words.join(u' ');
    }
    return out.join(u'|');
}

} // namespace

TEST(DocumentPhrases, WordsInReadingOrderSplitWhereTheSentenceOrTheWordsBreak)
{
    const std::pair<const char *, const char *> cases[] = {
        { "Billing moves in Phased waves.", "billing moves in phased waves" },
        { "We'll ship. Then test!", "we'll ship|then test" },
        { "Wave 2 starts in May", "wave|starts in may" },
        { "single sign-on, audit logs (and more)", "single sign on audit logs and more" },
        { "\u2018quoted\u2019 customer\u2019s view", "quoted customer's view" },
        { "# Title\n\n- item one\n- item two", "title|item one|item two" },
        { "", "" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(phrasesText(documentPhrases(QString::fromUtf8(text))), QString::fromUtf8(expected)) << text;
}

TEST(DerivePronunciation, FromKnownWordsFirstThenLetterRules)
{
    const PronouncingDictionary dictionary = PronouncingDictionary::fromText("summarize S AH M ER AY Z\n"
                                                                             "colour K AH L ER\n"
                                                                             "color K AH L ER\n"
                                                                             "invoice IH N V OY S\n"
                                                                             "bill B IH L\n"
                                                                             "board B AO R D\n"
                                                                             "dash D AE SH\n"
                                                                             "meter M IY T ER\n"
                                                                             "bill(2) B IY L\n");
    EXPECT_EQ(dictionary.size(), 8); // alternatives left out
    const std::pair<const char *, const char *> cases[] = {
        { "summarise", "S AH M ER AY Z" }, // British spelling
        { "invoices", "IH N V OY S IH Z" }, // plural after a sibilant
        { "bills", "B IH L Z" },
        { "metering", "M IY T ER IH NG" },
        { "billed", "B IH L D" },
        { "dashboard", "D AE SH B AO R D" }, // compound
        { "nimbra", "N IH M B R AE" }, // letter rules
        { "sync", "S IH N K" },
    };
    for (const auto &[word, phones] : cases)
        EXPECT_EQ(derivePronunciation(word, dictionary).value_or("<none>"), QByteArray(phones)) << word;
    for (const char *bad : { "x", "Caps", "a1b", "naïve" })
        EXPECT_FALSE(derivePronunciation(bad, dictionary).has_value()) << bad;
}

TEST(DocumentModel, RareWordsMakeAnArpaModelThatTheLibraryReads)
{
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    const QStringList texts = { "Nimbra Sync keeps shared folders in step. Selective sync and version history.",
        "Nimbra Sync launches in October." };
    const auto common = [](const QByteArray &w) { return w == "in" || w == "and" || w == "keeps"; };
    const auto docs = buildDocumentModel(texts, model->dictionary, common);
    ASSERT_TRUE(docs);
    // "nimbra" is new; the dictionary has "sync".
    ASSERT_EQ(docs->newWords.size(), 1U);
    EXPECT_EQ(docs->newWords[0].first, "nimbra");
    QFile file(docs->arpaPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray arpa = file.readAll();
    EXPECT_TRUE(arpa.contains(" nimbra sync "));
    EXPECT_TRUE(arpa.contains(" version history "));
    // Common words are left to the general model and break the phrases.
    EXPECT_FALSE(arpa.contains(" in\n")) << arpa.constData();
    EXPECT_FALSE(arpa.contains(" step in"));
    EXPECT_EQ(docs->ngramCounts[0], arpa.mid(arpa.indexOf("\\1-grams:")).split('\n').indexOf("") - 1);

    // Decoders of this model use the dictionary with the new word.
    QFile dictionary(docs->dictionaryPath);
    ASSERT_TRUE(dictionary.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dictionary.readAll().endsWith("\nnimbra " + docs->newWords[0].second + "\n"));

    // A decoder takes it (the library parses the file) and can return to the general model.
    PocketSphinxEngine decoder(*model, docs->dictionaryPath);
    decoder.useDocumentModel(docs);
    EXPECT_EQ(decoder.documentModel(), docs);
    decoder.useDocumentModel(nullptr);
    EXPECT_EQ(decoder.documentModel(), nullptr);
    const WordFrequencies frequencies(*model);
    EXPECT_TRUE(frequencies.common("the"));
    EXPECT_FALSE(frequencies.common("reconciliation"));
    EXPECT_FALSE(frequencies.common("nimbra"));

    EXPECT_EQ(buildDocumentModel({ "in and keeps", "42 %" }, model->dictionary, common), nullptr);
}

TEST(DocumentModel, RecogniserHearsTheDocumentsWordsFromTheNextRunOn)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("launch.wav");
    // A made-up product name: the general model cannot produce it.
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { "Nimbra Sync leaves beta in October." }));
    auto input = std::make_unique<WavFileInput>(wav, 1.0);
    SpeechRecognizer recognizer(std::move(input));
    QStringList finals;
    QObject::connect(&recognizer, &SpeechRecognizer::runFinished, [&](const QString &t) { finals << t; });
    recognizer.setDocuments({ "# Launch plan for Nimbra Sync\nNimbra Sync keeps shared folders in step across "
                              "laptops and phones. Selective sync and version history." });
    // The decoder is prepared off this thread; a run that begins after it is ready takes it.
    ASSERT_TRUE(waitUntil([&] { return recognizer.worker().documentEngineWaiting(); }, 30000));
    recognizer.start("en-US");
    ASSERT_TRUE(waitUntil([&] { return !finals.isEmpty(); }, 30000));
    EXPECT_GE(recognizer.worker().documentRuns(), 1);
    EXPECT_TRUE(wordsOf(finals.join(u' ')).contains("nimbra")) << finals.join(u'|').toStdString();
}

TEST(SpeechDecoder, MakingOneLeavesTheLogStreamOfTheOthersAlone)
{
    // The builder makes decoders on its thread while the recogniser's decodes (and the
    // library logs) on another: the library's one log stream must not be replaced and
    // closed under it.
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    PocketSphinxEngine running(*model);
    FILE *stream = err_get_logfp();
    PocketSphinxEngine another(*model);
    EXPECT_EQ(err_get_logfp(), stream);
    if (stream) {
        EXPECT_NE(fcntl(fileno(stream), F_GETFD), -1) << "closed";
    }
}

TEST(DocumentModel, ADecoderWithSeveralDocumentsHearsTheirNewWordsThroughALongTalk)
{
    // Adding the new words to a loaded decoder grew its general model's unigram table, and
    // decoding with the documents' model then read past it and crashed now and again.
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    QStringList texts, spoken;
    for (const auto &doc : orvanta::test::speechDocuments()) {
        texts << doc.text;
        spoken << doc.spoken;
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath("talk.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, spoken));
    const std::vector<std::int16_t> audio = readWavAs16kMono(wav);
    const WordFrequencies frequencies(*model);
    const auto docs
        = buildDocumentModel(texts, model->dictionary, [&](const QByteArray &w) { return frequencies.common(w); });
    ASSERT_TRUE(docs);
    PocketSphinxEngine decoder(*model, docs->dictionaryPath);
    decoder.useDocumentModel(docs);
    // As the recogniser does: partial hypotheses every 100 ms, a run per pause.
    QStringList heard;
    bool inSpeech = false;
    decoder.startUtterance();
    for (std::size_t at = 0; at < audio.size(); at += 1600) {
        decoder.process(std::span(audio).subspan(at, std::min<std::size_t>(1600, audio.size() - at)));
        decoder.hypothesis();
        inSpeech = inSpeech || decoder.inSpeech();
        if (inSpeech && !decoder.inSpeech()) {
            heard << decoder.endUtterance().text;
            decoder.startUtterance();
            inSpeech = false;
        }
    }
    heard << decoder.endUtterance().text;
    const QStringList words = wordsOf(heard.join(u' '));
    for (const char *word : { "nimbra", "summarise", "onboarding" })
        EXPECT_TRUE(words.contains(QLatin1String(word))) << word << ": " << heard.join(u'|').toStdString();
}

TEST(RecognitionWorker, DropsTheOldestAudioBeyondTwoSecondsOfLag)
{
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    std::atomic_int results { 0 };
    RecognitionWorker worker([&](const RecognitionWorker::Result &) { ++results; });
    worker.beginRun(1, *model);
    // Ten seconds arrive while the model is still loading (about a second): only the
    // newest two seconds wait for it.
    const std::vector<std::int16_t> chunk(341, 0);
    for (int i = 0; i < 10 * 16000 / 341; ++i)
        worker.append(chunk);
    EXPECT_LE(worker.peakQueuedSamples(), std::int64_t(RecognitionWorker::kMaxLagSamples + chunk.size()));
    EXPECT_GE(worker.droppedSamples(), 7 * 16000);
    ASSERT_TRUE(waitUntil([&] { return worker.modelLoadMs() >= 0; }, 20000));
}

TEST(SpeechSetDocumentsArguments, TextsListWithBlankAndNonTextItemsLeftOut)
{
    using orvanta::channel::Value;
    using orvanta::channel::ValueList;
    using orvanta::channel::ValueMap;
    EXPECT_EQ(SpeechMethodHandler::documentTextsOf(Value(ValueMap { { "texts", ValueList { "a", " ", 3, "b" } } })),
        QStringList({ "a", "b" }));
    EXPECT_EQ(SpeechMethodHandler::documentTextsOf(Value(ValueMap { { "texts", ValueList {} } })), QStringList());
    EXPECT_FALSE(SpeechMethodHandler::documentTextsOf(Value(ValueMap { { "texts", "a" } })).has_value());
    EXPECT_FALSE(SpeechMethodHandler::documentTextsOf(Value()).has_value());
}


TEST(DocumentModel, StartUpRemovesOnlyTheModelFoldersOfProcessesThatAreGone)
{
    QTemporaryDir temp;
    // The id of a process that has ended and been reaped.
    QProcess probe;
    probe.start("true");
    ASSERT_TRUE(probe.waitForStarted());
    const qint64 ended = probe.processId();
    ASSERT_TRUE(probe.waitForFinished());
    const QStringList folders { QStringLiteral("orvanta-speech-%1-abc123").arg(ended),
        QStringLiteral("orvanta-speech-%1-def456").arg(QCoreApplication::applicationPid()),
        QStringLiteral("orvanta-speech-1-ghi789"), QStringLiteral("orvanta-speech-x-abc123"),
        QStringLiteral("unrelated-%1").arg(ended) };
    for (const QString &f : folders)
        ASSERT_TRUE(QDir(temp.path()).mkpath(f + "/inside"));
    EXPECT_EQ(orvanta::host::removeOrphanedDocumentModels(temp.path()), 1);
    EXPECT_FALSE(QDir(temp.filePath(folders[0])).exists()) << "its process is gone";
    for (int i = 1; i < folders.size(); ++i)
        EXPECT_TRUE(QDir(temp.filePath(folders[i])).exists()) << folders[i].toStdString();
    EXPECT_TRUE(QFileInfo(orvanta::host::documentModelFolderTemplate())
                    .fileName()
                    .startsWith(QStringLiteral("orvanta-speech-%1-").arg(QCoreApplication::applicationPid())));
}

TEST(DocumentModel, AFullDiskGivesNoModelRatherThanAShortFile)
{
    const auto model = SpeechModelCatalog().find("en-US");
    ASSERT_TRUE(model);
    orvanta::test::SmallDisk disk(64 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    ASSERT_TRUE(disk.fill("filler"));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    // Words the dictionary knows: the language model is the only file to write.
    const auto docs = buildDocumentModel({ "Shared folders in step, selective sync and version history." }, model->dictionary);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(docs, nullptr);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "filler" });
}
