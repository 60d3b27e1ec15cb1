// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/audioinput.h"
#include "speech/speechmodel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta::host {

class RecognitionWorker;
class DocumentModelBuilder;

/// Turns the audio input into running text. Recognition is continuous: a final result
/// or an error starts a new run 0.3 s later while recognition is on, and each run's
/// transcript starts empty. Lives on the GUI thread; its fields are touched only there.
/// The audio input's thread reaches only the worker's locked request, and the worker's
/// results come back through queued calls, so nothing else is shared.
class SpeechRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRestartDelayMs = 300;
    /// A microphone that delivers nothing this long while recognition is on has stopped.
    static constexpr int kSilentInputMs = 2000;

    explicit SpeechRecognizer(std::unique_ptr<AudioInput> audioInput, SpeechModelCatalog catalog = SpeechModelCatalog(),
        QObject *parent = nullptr);
    ~SpeechRecognizer() override;

    /// Switches recognition on for a locale; does nothing while already on (the first
    /// locale stays). Throws SpeechError when no model exists for the locale or the audio
    /// input cannot start.
    void start(const QString &locale);
    /// Switches recognition off. The audio input keeps running; its audio goes nowhere.
    void stop();

    /// The visible text of the documents on stage: recognition leans towards their words
    /// from the run after the model is built (on a thread of its own). An empty list
    /// returns to the general model alone.
    void setDocuments(const QStringList &texts);

    /// Samples the audio input delivered since construction.
    std::uint64_t inputSamples() const { return m_inputSamples->load(); }
    /// How many times a stopped microphone was opened again.
    int inputReopens() const { return m_inputReopens; }

    /// Recognition is switched on.
    bool isRunning() const { return m_isRunning; }
    /// Locale of the current start, empty when stopped.
    QString locale() const { return m_speechRecognizer ? m_speechRecognizer->locale : QString(); }
    AudioInput &audioInput() const { return *m_audioEngine; }
    const RecognitionWorker &worker() const { return *m_worker; }
    RecognitionWorker &worker() { return *m_worker; }

    /// Receives every partial and final transcript of the current run, on the GUI thread.
    std::function<void(const QString &)> onTranscription;

Q_SIGNALS:
    /// A run ended with its final transcript (tests and benchmarks).
    void runFinished(const QString &text);
    /// Every partial and final transcript of the current run, for listeners in this
    /// process (the recorder's caption transcript).
    void transcribed(const QString &text, bool final);

private:
    void startRun();
    void restart();
    void onResult(quint64 run, const QString &text, bool final, const QString &error);
    void checkInput();
    AudioInput::Tap tap();

    std::optional<SpeechModel> m_speechRecognizer;
    std::optional<quint64> m_recognitionRequest;
    std::optional<quint64> m_recognitionTask;
    std::unique_ptr<AudioInput> m_audioEngine;
    bool m_isRunning = false;

    SpeechModelCatalog m_catalog;
    quint64 m_lastRun = 0;
    std::unique_ptr<RecognitionWorker> m_worker;
    std::unique_ptr<DocumentModelBuilder> m_documentBuilder;
    std::shared_ptr<std::atomic<std::uint64_t>> m_inputSamples = std::make_shared<std::atomic<std::uint64_t>>(0);
    QTimer m_inputWatch;
    QElapsedTimer m_sinceInput;
    std::uint64_t m_lastInputSamples = 0;
    bool m_reopenPending = false;
    bool m_reopenedSilent = false; // reopened, and nothing heard since
    int m_inputReopens = 0;
};

} // namespace orvanta::host
