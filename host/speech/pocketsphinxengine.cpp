// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinxengine.h"

#include "common/logcategories.h"
#include "speech/documentmodel.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/ngram_model.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace orvanta::host {

PocketSphinxEngine::PocketSphinxEngine(const SpeechModel &model, const QString &dictionary)
    : m_model(model)
{
    const QByteArray hmm = model.acousticModel.toLocal8Bit();
    const QByteArray lm = model.languageModel.toLocal8Bit();
    const QByteArray dict = (dictionary.isEmpty() ? model.dictionary : dictionary).toLocal8Bit();
    // The library's own chatter goes nowhere; failures come back as return values. Its
    // log stream is one for the whole process: a "-logfn" per decoder would close the
    // stream a decoder on another thread is writing to. So it is switched off once.
    static std::once_flag quiet;
    std::call_once(quiet, [] { err_set_logfp(nullptr); });
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
        dict.constData(), nullptr);
    if (!config)
        throw SpeechEngineError("Speech model configuration rejected");
    m_ps = ps_init(config);
    cmd_ln_free_r(config);
    if (!m_ps)
        throw SpeechEngineError("Speech model could not be loaded from " + model.acousticModel.toStdString());
    m_generalSearch = ps_get_search(m_ps);
    if (const int frameRate = cmd_ln_int32_r(ps_get_config(m_ps), "-frate"); frameRate > 0)
        m_samplesPerFrame = kSampleRate / frameRate;
}

std::unique_ptr<PocketSphinxEngine> PocketSphinxEngine::forDocuments(const SpeechModel &model, const QStringList &texts)
{
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<const DocumentModel> documents;
    {
        // Read for each build rather than kept: builds are rare, the model is 33 MB.
        const WordFrequencies frequencies(model);
        documents = buildDocumentModel(texts, model.dictionary,
            [&frequencies](const QByteArray &word) { return frequencies.common(word); });
    }
    if (!documents)
        return nullptr;
    auto engine = std::make_unique<PocketSphinxEngine>(model, documents->dictionaryPath);
    qCInfo(lcSpeech).noquote() << QStringLiteral(
        "Document language model: %1 words read, %2 unigrams, %3 bigrams, %4 trigrams, %5 new dictionary "
        "words, %6 KB, built in %7 ms")
                                      .arg(documents->tokens)
                                      .arg(documents->ngramCounts[0])
                                      .arg(documents->ngramCounts[1])
                                      .arg(documents->ngramCounts[2])
                                      .arg(documents->newWords.size())
                                      .arg(documents->fileBytes / 1024)
                                      .arg(documents->buildMs);
    try {
        engine->useDocumentModel(documents);
        qCInfo(lcSpeech).noquote()
            << QStringLiteral("Decoder with the document model ready in %1 ms").arg(timer.elapsed());
    } catch (const std::exception &e) {
        qCWarning(lcSpeech).noquote() << "Document language model not used:" << e.what();
        return nullptr;
    }
    return engine;
}

void PocketSphinxEngine::useDocumentModel(const std::shared_ptr<const DocumentModel> &documents)
{
    static constexpr const char *kDocumentSearch = "documents";
    if (m_open) {
        ps_end_utt(m_ps);
        m_open = false;
    }
    // The general search stays active while the documents' one is replaced.
    ps_set_search(m_ps, m_generalSearch.constData());
    m_documents.reset();
    if (!documents)
        return;
    // No words are added to a loaded decoder: that grows its general model's unigram
    // table, and decoding then reads past it now and again.
    const QByteArray path = documents->arpaPath.toLocal8Bit();
    // The model takes its own reference to the log table.
    ngram_model_t *docs = ngram_model_read(nullptr, path.constData(), NGRAM_ARPA, ps_get_logmath(m_ps));
    if (!docs)
        throw SpeechEngineError("Document language model could not be read");
    ngram_model_t *models[] = { ps_get_lm(m_ps, m_generalSearch.constData()), docs };
    char general[] = "general";
    char document[] = "documents";
    char *names[] = { general, document };
    // The decoder scores P^lw: the set adds weighted scores, so the weight takes the same power.
    const float lw = cmd_ln_float32_r(ps_get_config(m_ps), "-lw");
    const float32 weights[] = { 1.0F, std::pow(kDocumentWeight, lw) };
    ngram_model_t *set = ngram_model_set_init(nullptr, models, names, weights, 2);
    ngram_model_free(docs); // the set holds it
    if (!set)
        throw SpeechEngineError("Document language model could not be combined");
    const int rc = ps_set_lm(m_ps, kDocumentSearch, set);
    ngram_model_free(set); // the search holds it
    if (rc < 0 || ps_set_search(m_ps, kDocumentSearch) < 0) {
        ps_set_search(m_ps, m_generalSearch.constData());
        throw SpeechEngineError("Document language model could not be used");
    }
    m_documents = documents;
}

PocketSphinxEngine::~PocketSphinxEngine()
{
    if (m_open)
        ps_end_utt(m_ps);
    ps_free(m_ps);
}

void PocketSphinxEngine::startUtterance()
{
    if (m_open)
        ps_end_utt(m_ps);
    if (ps_start_utt(m_ps) < 0)
        throw SpeechEngineError("Speech decoder could not start an utterance");
    m_open = true;
    m_utteranceFrom = m_fed;
}

void PocketSphinxEngine::process(std::span<const std::int16_t> samples)
{
    if (ps_process_raw(m_ps, samples.data(), samples.size(), FALSE, FALSE) < 0)
        throw SpeechEngineError("Speech decoder rejected audio");
    m_fed += std::int64_t(samples.size());
}

bool PocketSphinxEngine::inSpeech() const
{
    return ps_get_in_speech(m_ps) != 0;
}

SpeechSegment PocketSphinxEngine::hypothesis() const
{
    SpeechSegment segment;
    const char *hyp = ps_get_hyp(m_ps, nullptr);
    segment.text = hyp ? QString::fromUtf8(hyp).simplified() : QString();
    if (segment.text.isEmpty())
        return segment;
    int first = -1;
    int last = -1;
    for (ps_seg_t *seg = ps_seg_iter(m_ps); seg; seg = ps_seg_next(seg)) {
        const char *word = ps_seg_word(seg);
        if (!word || word[0] == '<' || word[0] == '[' || word[0] == '+')
            continue; // silence and fillers
        int from = 0;
        int to = 0;
        ps_seg_frames(seg, &from, &to);
        if (first < 0)
            first = from;
        last = to;
    }
    if (first < 0)
        return segment;
    // Frames count from the decoder's first audio, across utterances and the silence its
    // detector skips.
    const std::int64_t heard = m_fed - m_utteranceFrom;
    segment.start = std::clamp<std::int64_t>(std::int64_t(first) * m_samplesPerFrame - m_utteranceFrom, 0, heard);
    segment.end
        = std::clamp<std::int64_t>(std::int64_t(last + 1) * m_samplesPerFrame - m_utteranceFrom, segment.start, heard);
    return segment;
}

SpeechSegment PocketSphinxEngine::endUtterance()
{
    if (!m_open)
        return {};
    m_open = false;
    if (ps_end_utt(m_ps) < 0)
        throw SpeechEngineError("Speech decoder could not finish an utterance");
    return hypothesis();
}

WordFrequencies::WordFrequencies(const SpeechModel &model)
{
    // The decoder's defaults: log base 1.0001, no shift.
    m_logmath = logmath_init(1.0001, 0, FALSE);
    const QByteArray lm = model.languageModel.toLocal8Bit();
    if (m_logmath)
        m_lm = ngram_model_read(nullptr, lm.constData(), NGRAM_AUTO, m_logmath);
    if (!m_lm) {
        logmath_free(m_logmath);
        throw SpeechEngineError("Language model could not be read from " + model.languageModel.toStdString());
    }
}

WordFrequencies::~WordFrequencies()
{
    ngram_model_free(m_lm);
    logmath_free(m_logmath);
}

bool WordFrequencies::common(const QByteArray &word) const
{
    if (ngram_wid(m_lm, word.constData()) == ngram_unknown_wid(m_lm))
        return false;
    const int32 logProb = ngram_probv(m_lm, word.constData(), nullptr);
    return logmath_log_to_log10(m_logmath, logProb) > -4.0;
}

} // namespace orvanta::host
