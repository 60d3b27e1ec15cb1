// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechstreamhandler.h"

namespace orvanta::host {

// Keeps the event sink from the latest onListen and passes each text given to send on to it;
// onCancel replaces it with a default-constructed sink.
std::optional<channel::MethodError> SpeechStreamHandler::onListen(const channel::Value &, channel::EventSink sink)
{
    m_sink = std::move(sink);
    return std::nullopt;
}

std::optional<channel::MethodError> SpeechStreamHandler::onCancel(const channel::Value &)
{
    m_sink = {};
    return std::nullopt;
}

void SpeechStreamHandler::send(const QString &text) const
{
    m_sink.success(text);
}

} // namespace orvanta::host
