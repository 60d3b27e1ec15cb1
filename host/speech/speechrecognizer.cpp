// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechrecognizer.h"

#include "common/logcategories.h"
#include "speech/documentmodel.h"
#include "speech/recognitionworker.h"
#include "speech/speechengine.h"
#include "speech/speecherror.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace orvanta::host {

SpeechRecognizer::SpeechRecognizer(std::unique_ptr<AudioInput> audioInput, SpeechModelCatalog catalog, QObject *parent)
    : QObject(parent)
    , m_audioEngine(std::move(audioInput))
    , m_catalog(std::move(catalog))
{
    m_worker = std::make_unique<RecognitionWorker>([this](const RecognitionWorker::Result &r) {
        // Queued to this object: dropped by Qt if the recogniser is gone by then.
        QMetaObject::invokeMethod(
            this, [this, r] { onResult(r.run, r.text, r.final, r.error); }, Qt::QueuedConnection);
    });
    m_documentBuilder = std::make_unique<DocumentModelBuilder>(
        [worker = m_worker.get()](std::unique_ptr<SpeechEngine> engine) {
            if (engine)
                worker->setDocumentEngine(std::move(engine));
        });
    m_inputWatch.setInterval(250);
    connect(&m_inputWatch, &QTimer::timeout, this, &SpeechRecognizer::checkInput);
}

void SpeechRecognizer::setDocuments(const QStringList &texts)
{
    if (texts.isEmpty()) {
        m_worker->setDocumentEngine(nullptr);
        return;
    }
    const QString locale = m_speechRecognizer ? m_speechRecognizer->locale : QStringLiteral("en-US");
    if (std::optional<SpeechModel> model = m_catalog.find(locale))
        m_documentBuilder->request(texts, std::move(*model));
}

AudioInput::Tap SpeechRecognizer::tap()
{
    // The tap outlives nothing it points at: the worker dies after the input.
    return [worker = m_worker.get(), counter = m_inputSamples](std::span<const std::int16_t> samples) {
        counter->fetch_add(samples.size(), std::memory_order_relaxed);
        worker->append(samples);
    };
}

void SpeechRecognizer::checkInput()
{
    if (!m_isRunning || m_reopenPending)
        return;
    const std::uint64_t samples = m_inputSamples->load(std::memory_order_relaxed);
    if (samples != m_lastInputSamples) {
        m_lastInputSamples = samples;
        m_sinceInput.restart();
        m_reopenedSilent = false;
    }
    const bool stopped = !m_audioEngine->isRunning();
    // A device that stays away is tried again every 2 s, not every 0.3 s.
    if ((!stopped || m_reopenedSilent) && m_sinceInput.elapsed() < kSilentInputMs)
        return;
    qCWarning(lcSpeech).noquote() << (stopped ? QStringLiteral("The microphone stopped. Restarting…")
                                              : QStringLiteral("The microphone delivers no audio. Restarting…"));
    m_reopenPending = true;
    QTimer::singleShot(kRestartDelayMs, this, [this] {
        m_reopenPending = false;
        m_sinceInput.restart();
        if (!m_isRunning)
            return;
        ++m_inputReopens;
        m_reopenedSilent = true;
        m_audioEngine->reopen(tap());
        // The interrupted run never hears its speech end: a fresh one starts.
        if (m_speechRecognizer) {
            m_worker->cancelRun();
            m_recognitionTask.reset();
            m_recognitionRequest = ++m_lastRun;
            m_worker->beginRun(*m_recognitionRequest, *m_speechRecognizer);
            m_recognitionTask = m_recognitionRequest;
        }
    });
}

SpeechRecognizer::~SpeechRecognizer()
{
    // The input's thread feeds the worker: stop it first; the builder feeds the worker too.
    m_audioEngine.reset();
    m_documentBuilder.reset();
    m_worker.reset();
}

void SpeechRecognizer::start(const QString &locale)
{
    if (m_isRunning)
        return;
    std::optional<SpeechModel> model = m_catalog.find(locale);
    if (!model)
        throw SpeechError::recognizerUnavailable();
    m_speechRecognizer = std::move(model);
    startRun();
}

void SpeechRecognizer::startRun()
{
    if (m_recognitionTask) {
        m_worker->cancelRun();
        m_recognitionTask.reset();
    }
    m_recognitionRequest = ++m_lastRun;
    if (!m_audioEngine->isRunning()) {
        try {
            m_audioEngine->start(tap());
        } catch (const AudioInputError &e) {
            throw SpeechError::audioInputFailed(QString::fromUtf8(e.what()));
        }
    }
    m_isRunning = true;
    if (m_audioEngine->canReopen() && !m_inputWatch.isActive()) {
        m_sinceInput.restart();
        m_inputWatch.start();
    }
    if (m_speechRecognizer) {
        m_worker->beginRun(*m_recognitionRequest, *m_speechRecognizer);
        m_recognitionTask = m_recognitionRequest;
    } else {
        m_recognitionTask.reset();
    }
}

void SpeechRecognizer::onResult(quint64 run, const QString &text, bool final, const QString &error)
{
    if (!m_recognitionTask || *m_recognitionTask != run)
        return; // a cancelled run's late result
    if (error.isEmpty()) {
        if (onTranscription)
            onTranscription(text);
        Q_EMIT transcribed(text, final);
        if (final) {
            Q_EMIT runFinished(text);
            if (m_isRunning)
                restart();
        }
        return;
    }
    if (m_isRunning) {
        qCWarning(lcSpeech).noquote() << "Speech recognition error: " + error + ". Restarting…";
        restart();
    }
}

void SpeechRecognizer::restart()
{
    // The worker ended the run itself with its final result or error.
    m_recognitionTask.reset();
    m_recognitionRequest.reset();
    QTimer::singleShot(kRestartDelayMs, this, [this] {
        // A stop and start in the meantime already began a fresh run.
        if (!m_speechRecognizer || !m_isRunning || m_recognitionTask)
            return;
        try {
            startRun();
        } catch (const SpeechError &e) {
            qCWarning(lcSpeech).noquote() << "Failed to restart speech recognition: " + e.description();
        }
    });
}

void SpeechRecognizer::stop()
{
    m_isRunning = false;
    m_inputWatch.stop();
    m_worker->cancelRun();
    m_recognitionTask.reset();
    m_recognitionRequest.reset();
    m_speechRecognizer.reset();
    // Captions off: the microphone is free again (the recorder has a stream of its own).
    m_audioEngine->stop();
}

} // namespace orvanta::host
