// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechmodel.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

struct ps_decoder_s;
struct ngram_model_s;
struct logmath_s;

namespace orvanta::host {

struct DocumentModel;

/// PocketSphinx failed; what() says where.
class DecoderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One PocketSphinx decoder over 16 kHz mono audio, with its voice activity detector.
/// Use from one thread at a time.
class SpeechDecoder {
public:
    /// Loads the model (0.6-1.1 s), with another pronouncing dictionary when one is
    /// given; throws DecoderError.
    explicit SpeechDecoder(const SpeechModel &model, const QString &dictionary = {});
    ~SpeechDecoder();
    SpeechDecoder(const SpeechDecoder &) = delete;
    SpeechDecoder &operator=(const SpeechDecoder &) = delete;

    const SpeechModel &model() const { return m_model; }

    void startUtterance();
    /// Decodes more audio of the open utterance; throws DecoderError.
    void process(std::span<const std::int16_t> samples);
    /// Whether the detector hears speech at the end of the audio so far.
    bool inSpeech() const;
    /// The best hypothesis so far: lower-case words separated by single spaces.
    QString hypothesis() const;
    /// Closes the utterance and returns its final hypothesis.
    QString endUtterance();
    bool utteranceOpen() const { return m_open; }

    /// How much a word's probability under the documents' model counts against its
    /// probability under the general model, which keeps its full weight.
    static constexpr float kDocumentWeight = 0.3F;
    /// Recognises with the general model interpolated with the documents' model from the
    /// next utterance on; none: the general model alone. The documents' new words are
    /// heard only when this decoder was made with the model's dictionary. Ends an open
    /// utterance; throws DecoderError.
    void useDocumentModel(const std::shared_ptr<const DocumentModel> &documents);
    const std::shared_ptr<const DocumentModel> &documentModel() const { return m_documents; }

private:
    SpeechModel m_model;
    ps_decoder_s *m_ps = nullptr;
    bool m_open = false;
    QByteArray m_generalSearch;
    std::shared_ptr<const DocumentModel> m_documents;
};

/// The speech model's general language model alone (no decoder), to ask how common a
/// word is.
class WordFrequencies {
public:
    /// Reads the model (about 0.15 s and 33 MB for en-US); throws DecoderError.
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
