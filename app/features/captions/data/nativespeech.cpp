// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/data/nativespeech.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

namespace speech = channel::contracts::speech;

// Wraps the host's speech channel so that callers see coroutines that throw and an object that
// emits signals. The three request methods share one pattern: call the typed contract method,
// await the reply and turn a failed one into a PlatformException. transcription() opens a listener
// on the event channel and gives it to a TranscriptSubscription, which turns each event into a
// transcript or an error signal.
TranscriptSubscription::TranscriptSubscription(std::unique_ptr<channel::EventSubscription> events)
    : m_events(std::move(events))
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const channel::Value &value) {
        const auto event = speech::decodeEvent(value);
        if (event)
            Q_EMIT transcript(event->text);
        else
            Q_EMIT error(event.failure().message);
    });
    connect(m_events.get(), &channel::EventSubscription::error, this,
        [this](const channel::MethodError &e) { Q_EMIT error(e.code + QStringLiteral(": ") + e.message); });
}

void TranscriptSubscription::cancel()
{
    // Deleting the sender also removes its connections, so neither signal is emitted afterwards. A
    // second call finds a null pointer and does nothing.
    m_events.reset();
}

NativeSpeech::NativeSpeech(AppScope &scope)
    : NativeSpeech(scope.get<HostEndpoint>().channels())
{
}

NativeSpeech::NativeSpeech(channel::Endpoint &hostChannels)
    : m_channel(hostChannels)
    , m_transcription(hostChannels)
{
}

QCoro::Task<> NativeSpeech::start(QString locale)
{
    const speech::StartRequest request { locale };
    const auto r = co_await m_channel.call<speech::Start>(request);
    // A refusal arrives as a value in r, so without this check the caller would take it for
    // success.
    channel::PlatformException::throwIfFailed(r, speech::channelName(), speech::start);
}

QCoro::Task<> NativeSpeech::stop()
{
    const auto r = co_await m_channel.call<speech::Stop>();
    channel::PlatformException::throwIfFailed(r, speech::channelName(), speech::stop);
}

QCoro::Task<> NativeSpeech::setDocuments(QStringList texts)
{
    const speech::SetDocumentsRequest request { texts };
    const auto r = co_await m_channel.call<speech::SetDocuments>(request);
    channel::PlatformException::throwIfFailed(r, speech::channelName(), speech::setDocuments);
}

std::unique_ptr<TranscriptSubscription> NativeSpeech::transcription()
{
    // Each caller owns its own subscription and can end it without touching another's.
    return std::make_unique<TranscriptSubscription>(m_transcription.listen());
}

} // namespace orvanta::app
