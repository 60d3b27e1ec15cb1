// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechengine.h"
#include "speech/speechmodel.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

struct ps_decoder_s;
struct ngram_model_s;
struct logmath_s;

namespace orvanta::host {

struct DocumentModel;

/// One PocketSphinx decoder over 16 kHz mono audio, with its voice activity detector.
class PocketSphinxEngine : public SpeechEngine {
public:
    /// Loads the model (0.6-1.1 s), with another pronouncing dictionary when one is
    /// given; throws SpeechEngineError.
    explicit PocketSphinxEngine(const SpeechModel &model, const QString &dictionary = {});
    ~PocketSphinxEngine() override;
    PocketSphinxEngine(const PocketSphinxEngine &) = delete;
    PocketSphinxEngine &operator=(const PocketSphinxEngine &) = delete;

    /// Builds the documents' model (`buildDocumentModel`, common words left to the general
    /// model) and an engine with the model's dictionary that uses it; none when the
    /// documents leave no word to it or the model cannot be written or used (logged).
    /// Throws SpeechEngineError when the speech model cannot be loaded.
    static std::unique_ptr<PocketSphinxEngine> forDocuments(const SpeechModel &model, const QStringList &texts);

    const SpeechModel &model() const override { return m_model; }

    void startUtterance() override;
    void process(std::span<const std::int16_t> samples) override;
    bool inSpeech() const override;
    SpeechSegment hypothesis() const override;
    SpeechSegment endUtterance() override;
    bool utteranceOpen() const override { return m_open; }

    bool usesDocuments() const override { return m_documents != nullptr; }
    void dropDocuments() override { useDocumentModel(nullptr); }

    /// How much a word's probability under the documents' model counts against its
    /// probability under the general model, which keeps its full weight.
    static constexpr float kDocumentWeight = 0.3F;
    /// Recognises with the general model interpolated with the documents' model from the
    /// next utterance on; none: the general model alone. The documents' new words are
    /// heard only when this decoder was made with the model's dictionary. Ends an open
    /// utterance; throws SpeechEngineError.
    void useDocumentModel(const std::shared_ptr<const DocumentModel> &documents);
    const std::shared_ptr<const DocumentModel> &documentModel() const { return m_documents; }

private:
    SpeechModel m_model;
    ps_decoder_s *m_ps = nullptr;
    bool m_open = false;
    QByteArray m_generalSearch;
    std::shared_ptr<const DocumentModel> m_documents;
    int m_samplesPerFrame = 160;
    std::int64_t m_fed = 0; ///< samples since the decoder was made: its frames count from there
    std::int64_t m_utteranceFrom = 0;
};

/// The speech model's general language model alone (no decoder), to ask how common a
/// word is.
class WordFrequencies {
public:
    /// Reads the model (about 0.15 s and 33 MB for en-US); throws SpeechEngineError.
    explicit WordFrequencies(const SpeechModel &model);
    ~WordFrequencies();
    WordFrequencies(const WordFrequencies &) = delete;
    WordFrequencies &operator=(const WordFrequencies &) = delete;

    /// A word the general model already finds likely anywhere (unigram probability above
    /// 1e-4): the documents' model leaves such words to it.
    bool common(const QByteArray &word) const;

private:
    logmath_s *m_logmath = nullptr;
    ngram_model_s *m_lm = nullptr;
};

} // namespace orvanta::host
