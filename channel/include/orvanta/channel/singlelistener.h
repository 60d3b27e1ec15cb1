// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/eventchannel.h"

namespace orvanta::channel {

/// A stream handler with one listener at a time: a new listen replaces it, and events sent
/// while nobody listens are dropped.
class SingleListenerStream : public StreamHandler {
public:
    std::optional<MethodError> onListen(const Value &, EventSink sink) override
    {
        m_sink = std::move(sink);
        return std::nullopt;
    }
    std::optional<MethodError> onCancel(const Value &) override
    {
        m_sink = {};
        return std::nullopt;
    }
    void send(const Value &event) const { m_sink.success(event); }
    bool hasListener() const { return m_sink.active(); }

private:
    EventSink m_sink;
};

} // namespace orvanta::channel
