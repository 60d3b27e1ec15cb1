// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechdecoder.h"

#include "speech/documentmodel.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/ngram_model.h>

#include <cmath>
#include <mutex>

namespace orvanta::host {

SpeechDecoder::SpeechDecoder(const SpeechModel &model, const QString &dictionary)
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
        throw DecoderError("Speech model configuration rejected");
    m_ps = ps_init(config);
    cmd_ln_free_r(config);
    if (!m_ps)
        throw DecoderError("Speech model could not be loaded from " + model.acousticModel.toStdString());
    m_generalSearch = ps_get_search(m_ps);
}

void SpeechDecoder::useDocumentModel(const std::shared_ptr<const DocumentModel> &documents)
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
        throw DecoderError("Document language model could not be read");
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
        throw DecoderError("Document language model could not be combined");
    const int rc = ps_set_lm(m_ps, kDocumentSearch, set);
    ngram_model_free(set); // the search holds it
    if (rc < 0 || ps_set_search(m_ps, kDocumentSearch) < 0) {
        ps_set_search(m_ps, m_generalSearch.constData());
        throw DecoderError("Document language model could not be used");
    }
    m_documents = documents;
}

SpeechDecoder::~SpeechDecoder()
{
    if (m_open)
        ps_end_utt(m_ps);
    ps_free(m_ps);
}

void SpeechDecoder::startUtterance()
{
    if (m_open)
        ps_end_utt(m_ps);
    if (ps_start_utt(m_ps) < 0)
        throw DecoderError("Speech decoder could not start an utterance");
    m_open = true;
}

void SpeechDecoder::process(std::span<const std::int16_t> samples)
{
    if (ps_process_raw(m_ps, samples.data(), samples.size(), FALSE, FALSE) < 0)
        throw DecoderError("Speech decoder rejected audio");
}

bool SpeechDecoder::inSpeech() const
{
    return ps_get_in_speech(m_ps) != 0;
}

QString SpeechDecoder::hypothesis() const
{
    const char *hyp = ps_get_hyp(m_ps, nullptr);
    return hyp ? QString::fromUtf8(hyp).simplified() : QString();
}

QString SpeechDecoder::endUtterance()
{
    if (!m_open)
        return {};
    m_open = false;
    if (ps_end_utt(m_ps) < 0)
        throw DecoderError("Speech decoder could not finish an utterance");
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
        throw DecoderError("Language model could not be read from " + model.languageModel.toStdString());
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
