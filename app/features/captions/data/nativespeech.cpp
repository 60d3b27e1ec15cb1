// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/data/nativespeech.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

TranscriptSubscription::TranscriptSubscription(std::unique_ptr<channel::EventSubscription> events)
    : m_events(std::move(events))
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const channel::Value &value) {
        if (std::optional<QString> text = value.toText())
            Q_EMIT transcript(*text);
        else
            Q_EMIT error(QStringLiteral("Transcript event is not text: ") + channel::toDebugText(value));
    });
    connect(m_events.get(), &channel::EventSubscription::error, this,
        [this](const channel::MethodError &e) { Q_EMIT error(e.code + QStringLiteral(": ") + e.message); });
}

void TranscriptSubscription::cancel()
{
    m_events.reset();
}

NativeSpeech::NativeSpeech(AppScope &scope)
    : NativeSpeech(scope.get<HostEndpoint>().channels())
{
}

NativeSpeech::NativeSpeech(channel::Endpoint &hostChannels)
    : m_endpoint(&hostChannels)
    , m_channel(hostChannels, channel::names::speech)
{
}

QCoro::Task<> NativeSpeech::start(QString locale)
{
    // Built before the co_await: GCC 12 miscompiles braced lists inside it.
    channel::ValueMap arguments;
    arguments.emplace(QStringLiteral("locale"), locale);
    const QString method = QStringLiteral("start");
    const channel::MethodResult result = co_await m_channel.invoke(method, channel::Value(std::move(arguments)));
    channel::PlatformException::check(result, m_channel, method);
}

QCoro::Task<> NativeSpeech::stop()
{
    const QString method = QStringLiteral("stop");
    const channel::MethodResult result = co_await m_channel.invoke(method);
    channel::PlatformException::check(result, m_channel, method);
}

QCoro::Task<> NativeSpeech::setDocuments(QStringList texts)
{
    channel::ValueList list;
    for (const QString &text : texts)
        list.emplace_back(text);
    channel::ValueMap arguments;
    arguments.emplace(QStringLiteral("texts"), channel::Value(std::move(list)));
    const QString method = QStringLiteral("setDocuments");
    const channel::MethodResult result = co_await m_channel.invoke(method, channel::Value(std::move(arguments)));
    channel::PlatformException::check(result, m_channel, method);
}

std::unique_ptr<TranscriptSubscription> NativeSpeech::transcription()
{
    if (!m_transcription)
        m_transcription = channel::EventStream::create(*m_endpoint, channel::names::speechEvents);
    return std::make_unique<TranscriptSubscription>(m_transcription->listen());
}

} // namespace orvanta::app
