// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/eventchannel.h>

namespace orvanta::host {

/// Holds the one listener of the speech event stream; transcripts sent while nobody
/// listens are dropped.
class SpeechStreamHandler : public channel::StreamHandler {
public:
    std::optional<channel::MethodError> onListen(const channel::Value &arguments, channel::EventSink sink) override;
    std::optional<channel::MethodError> onCancel(const channel::Value &arguments) override;

    /// Sends one transcript text to the listener, if any.
    void send(const QString &text) const;
    bool hasListener() const { return m_sink.active(); }

private:
    channel::EventSink m_sink;
};

} // namespace orvanta::host
