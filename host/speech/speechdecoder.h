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
    /// Loads the model (0.6-1.1 s); throws DecoderError.
    explicit SpeechDecoder(const SpeechModel &model);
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
    /// next utterance on, their missing words added to the dictionary; none: the general
    /// model alone. Ends an open utterance; throws DecoderError.
    void useDocumentModel(const std::shared_ptr<const DocumentModel> &documents);
    const std::shared_ptr<const DocumentModel> &documentModel() const { return m_documents; }
    /// A word the general model already finds likely anywhere (unigram probability above
    /// 1e-4): the documents' model leaves such words to it.
    bool commonWord(const QByteArray &word) const;

private:
    SpeechModel m_model;
    ps_decoder_s *m_ps = nullptr;
    bool m_open = false;
    QByteArray m_generalSearch;
    std::shared_ptr<const DocumentModel> m_documents;
};

} // namespace orvanta::host
