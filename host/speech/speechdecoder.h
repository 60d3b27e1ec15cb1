// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechmodel.h"

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>

struct ps_decoder_s;

namespace orvanta::host {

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

private:
    SpeechModel m_model;
    ps_decoder_s *m_ps = nullptr;
    bool m_open = false;
};

} // namespace orvanta::host
