// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/captions/domain/captionchunker.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::app {

class DocumentTextFeed;
class NativeSpeech;
class TranscriptSubscription;

/// The presenter screen's caption state and its caption action. Create one per screen
/// (in QML as `CaptionController {}`); destroying it is the screen's disposal: it stops
/// the chunk timer and the subscription and asks the host to stop without waiting.
class CaptionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// Captions are running (the native start completed); the subtitle shows only then.
    Q_PROPERTY(bool captionsOn READ captionsOn NOTIFY captionsOnChanged)
    /// A start was asked for and the host has not answered yet.
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)
    /// The chunk being spoken: the subtitle's bottom line.
    Q_PROPERTY(QString currentChunk READ currentChunk NOTIFY chunksChanged)
    /// The chunk before it: the dimmed line above.
    Q_PROPERTY(QString previousChunk READ previousChunk NOTIFY chunksChanged)
    /// The caption locale's label under the caption button ("EN").
    Q_PROPERTY(QString localeLabel READ localeLabel CONSTANT)
    /// The caption button's tooltip.
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY captionsOnChanged)
public:
    static constexpr int kChunkCommitIntervalMs = 3000;

    /// Uses the NativeSpeech and the DocumentTextFeed of the running application's scope.
    explicit CaptionController(QObject *parent = nullptr);
    /// The feed, when given, follows the documents while captions run.
    CaptionController(NativeSpeech &speech, QObject *parent = nullptr, DocumentTextFeed *feed = nullptr);
    ~CaptionController() override;

    bool captionsOn() const { return m_captionsOn; }
    bool starting() const { return m_starting; }
    QString currentChunk() const { return m_chunker.currentChunk(); }
    QString previousChunk() const { return m_chunker.previousChunk(); }
    QString localeLabel() const;
    QString tooltip() const;
    /// The caption locale: the one at the caption locale index.
    QString locale() const { return kCaptionLocales.at(m_localeIndex); }
    const CaptionChunker &chunker() const { return m_chunker; }
    bool chunkTimerActive() const { return m_chunkTimer.isActive(); }
    bool subscribed() const { return m_subscription != nullptr; }

    /// The caption button's press: turns captions on when off, off when on. A press while
    /// a start is pending is ignored.
    Q_INVOKABLE void toggle();
    /// What the chunk timer does every 3 s.
    void commitChunk();

Q_SIGNALS:
    void captionsOnChanged();
    void startingChanged();
    void chunksChanged();

private:
    void turnOn();
    void turnOff();
    void stopListening();
    void setStarting(bool starting);

    NativeSpeech &m_speech;
    DocumentTextFeed *m_feed = nullptr;
    CaptionChunker m_chunker;
    bool m_captionsOn = false;
    bool m_starting = false;
    int m_localeIndex = 0;
    QTimer m_chunkTimer;
    std::unique_ptr<TranscriptSubscription> m_subscription;
};

} // namespace orvanta::app
