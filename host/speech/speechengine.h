// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechmodel.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

namespace orvanta::host {

/// The recogniser engine failed; what() says where.
class SpeechEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Words heard, and where they lie in the audio given since the utterance began, in
/// samples (end exclusive). Both 0 when there are no words.
struct SpeechSegment {
    QString text; ///< lower-case words separated by single spaces
    std::int64_t start = 0;
    std::int64_t end = 0;
};

/// A speech recogniser over 16 kHz mono 16-bit audio with a voice detector of its own.
/// Used from one thread at a time; failures throw SpeechEngineError.
class SpeechEngine {
public:
    static constexpr int kSampleRate = 16000;

    virtual ~SpeechEngine() = default;

    /// The installed model this engine was made for.
    virtual const SpeechModel &model() const = 0;

    /// Opens an utterance (ending an open one): times count from here.
    virtual void startUtterance() = 0;
    /// Decodes more audio of the open utterance.
    virtual void process(std::span<const std::int16_t> samples) = 0;
    /// Whether the detector hears speech at the end of the audio so far.
    virtual bool inSpeech() const = 0;
    /// The best hypothesis of the open utterance so far.
    virtual SpeechSegment hypothesis() const = 0;
    /// Closes the utterance and returns its final hypothesis.
    virtual SpeechSegment endUtterance() = 0;
    virtual bool utteranceOpen() const = 0;

    /// Recognition leans towards the documents it was made with.
    virtual bool usesDocuments() const = 0;
    /// Back to the general vocabulary alone, from the next utterance on; ends an open one.
    virtual void dropDocuments() = 0;
};

/// Makes the engine for an installed model: the one place that chooses the engine.
/// Documents given: an engine that leans towards their words and phrases, or none when
/// they give it nothing to lean on. Loading takes a second or so; throws
/// SpeechEngineError.
std::unique_ptr<SpeechEngine> makeSpeechEngine(const SpeechModel &model, const QStringList &documents = {});

using SpeechEngineFactory
    = std::function<std::unique_ptr<SpeechEngine>(const SpeechModel &model, const QStringList &documents)>;

} // namespace orvanta::host
