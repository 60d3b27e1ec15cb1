// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechrecognizer.h"

#include "speech/recognitionworker.h"
#include "speech/speecherror.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace orvanta::host {

Q_LOGGING_CATEGORY(lcSpeech, "orvanta.speech")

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
}

SpeechRecognizer::~SpeechRecognizer()
{
    // The input's thread feeds the worker: stop it first.
    m_audioEngine.reset();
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
        // The tap outlives nothing it points at: the worker dies after the input.
        RecognitionWorker *worker = m_worker.get();
        try {
            m_audioEngine->start([worker](std::span<const std::int16_t> samples) { worker->append(samples); });
        } catch (const AudioInputError &e) {
            throw SpeechError::audioInputFailed(QString::fromUtf8(e.what()));
        }
    }
    m_isRunning = true;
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
    m_worker->cancelRun();
    m_recognitionTask.reset();
    m_recognitionRequest.reset();
    m_speechRecognizer.reset();
}

} // namespace orvanta::host
