// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/application/captioncontroller.h"

#include "core/state/appscope.h"
#include "features/captions/application/documenttextfeed.h"
#include "features/captions/data/nativespeech.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace orvanta::app {

namespace {

// Switches live captions on and off and turns the incoming transcript into subtitle lines. Turning
// on subscribes, starts the commit timer and the document feed, and only then asks the host to
// start; a refusal undoes all three. Turning off goes the other way round: the host stops first,
// and the rest is released once it has. Both requests are coroutines that report through a
// callback, which runs only if the controller still exists. While a start is pending, m_starting
// makes toggle() do nothing.
QCoro::Task<> startSpeech(QPointer<CaptionController> self, NativeSpeech *speech, QString locale,
    std::function<void(CaptionController *, bool)> done)
{
    bool ok = false;
    try {
        co_await speech->start(locale);
        ok = true;
    } catch (...) {
        // Captions stay off, silently.
    }
    if (self)
        done(self.data(), ok);
}

// A null self stops the host without reporting back. The guarded pointer is tested after the wait,
// since the controller may be destroyed meanwhile. On failure the callback is skipped, so the
// controller keeps its captions-on state and a further press can try again.
QCoro::Task<> stopSpeech(
    QPointer<CaptionController> self, NativeSpeech *speech, std::function<void(CaptionController *)> done)
{
    try {
        co_await speech->stop();
    } catch (const std::exception &e) {
        // Left for the global error handling; captions stay marked on.
        qCritical().noquote() << "[CaptionController] Stopping speech recognition failed:" << e.what();
        co_return;
    }
    if (self && done)
        done(self.data());
}

NativeSpeech &scopeSpeech()
{
    return AppScope::require().get<NativeSpeech>();
}

} // namespace

CaptionController::CaptionController(QObject *parent)
    : CaptionController(scopeSpeech(), parent, &AppScope::require().get<DocumentTextFeed>())
{
}

CaptionController::CaptionController(NativeSpeech &speech, QObject *parent, DocumentTextFeed *feed)
    : QObject(parent)
    , m_speech(speech)
    , m_feed(feed)
{
    m_chunkTimer.setInterval(kChunkCommitIntervalMs);
    connect(&m_chunkTimer, &QTimer::timeout, this, &CaptionController::commitChunk);
}

CaptionController::~CaptionController()
{
    m_chunkTimer.stop();
    m_subscription.reset();
    if (m_feed)
        m_feed->setActive(false);
    // The coroutine outlives this object but still uses the speech client, so the client must
    // outlive the request. The host is asked even if captions were never on.
    stopSpeech(nullptr, &m_speech, {});
}

QString CaptionController::localeLabel() const
{
    return captionLocaleLabel(locale());
}

QString CaptionController::tooltip() const
{
    return m_captionsOn ? QStringLiteral("Disable captions") : QStringLiteral("Enable captions");
}

void CaptionController::toggle()
{
    if (m_starting)
        return;
    if (m_captionsOn)
        turnOff();
    else
        turnOn();
}

void CaptionController::turnOn()
{
    // Forgets the committed length of the last run, so the first transcript is taken from its
    // beginning.
    m_chunker.restart();
    m_subscription = m_speech.transcription();
    connect(m_subscription.get(), &TranscriptSubscription::transcript, this, [this](const QString &text) {
        m_chunker.onTranscript(text);
        Q_EMIT chunksChanged();
    });
    m_chunkTimer.start();
    // The documents' words reach the recogniser while it starts.
    if (m_feed)
        m_feed->setActive(true);
    // Set before the call because the coroutine runs at once up to its first wait, and its
    // callback clears the flag.
    setStarting(true);
    startSpeech(this, &m_speech, locale(), [](CaptionController *self, bool ok) {
        self->setStarting(false);
        if (ok) {
            self->m_captionsOn = true;
            Q_EMIT self->captionsOnChanged();
        } else {
            self->stopListening();
        }
    });
}

void CaptionController::turnOff()
{
    stopSpeech(this, &m_speech, [](CaptionController *self) {
        // Listening ends before the lines are cleared, so no late transcript can fill them again.
        self->stopListening();
        self->m_captionsOn = false;
        self->m_chunker.clearLines();
        Q_EMIT self->captionsOnChanged();
        Q_EMIT self->chunksChanged();
    });
}

void CaptionController::commitChunk()
{
    // During a pause in speech nothing moves up, and the lines stay without a signal.
    if (m_chunker.commit())
        Q_EMIT chunksChanged();
}

void CaptionController::stopListening()
{
    if (m_feed)
        m_feed->setActive(false);
    m_chunkTimer.stop();
    m_subscription.reset();
}

void CaptionController::setStarting(bool starting)
{
    if (m_starting == starting)
        return;
    m_starting = starting;
    Q_EMIT startingChanged();
}

} // namespace orvanta::app
