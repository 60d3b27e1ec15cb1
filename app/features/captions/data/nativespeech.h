// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/contracts/speech.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace orvanta::app {

class AppScope;

/// One listener of the transcript sequence. Destroying it (or cancel()) unsubscribes.
class TranscriptSubscription : public QObject {
    Q_OBJECT
public:
    explicit TranscriptSubscription(std::unique_ptr<channel::EventSubscription> events);
    void cancel();

Q_SIGNALS:
    /// The whole transcript of the current recognition run so far.
    void transcript(const QString &text);
    /// An event that was not text, or an error of the stream.
    void error(const QString &description);

private:
    std::unique_ptr<channel::EventSubscription> m_events;
};

/// Client of the host's speech recognition: start and stop on "orvanta/speech", the
/// transcripts from "orvanta/speech_events" as one sequence shared by all listeners.
class NativeSpeech {
public:
    explicit NativeSpeech(AppScope &scope);
    explicit NativeSpeech(channel::Endpoint &hostChannels);

    /// Starts recognition for a locale; throws channel::PlatformException when the host
    /// refuses (code "START_FAILED").
    QCoro::Task<> start(QString locale);
    /// Stops recognition; throws channel::PlatformException if the host fails.
    QCoro::Task<> stop();
    /// Gives the recogniser the visible text of the documents on stage, so captions lean
    /// towards their words; throws channel::PlatformException if the host refuses.
    QCoro::Task<> setDocuments(QStringList texts);
    /// Subscribes to the transcripts; the sequence is created on first use and shared.
    std::unique_ptr<TranscriptSubscription> transcription();

private:
    channel::contracts::Client<channel::contracts::speech::Contract> m_channel;
    channel::contracts::EventClient<channel::contracts::speech::Contract> m_transcription;
};

} // namespace orvanta::app
