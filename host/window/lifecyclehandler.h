// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/eventchannel.h>
#include <orvanta/channel/methodchannel.h>
#include <orvanta/channel/singlelistener.h>

#include <functional>

namespace orvanta::host {

/// "orvanta/lifecycle" and its events: the host asks the application to end (the window's
/// close button, a logout's signal); the application finishes what it has open and
/// answers with "quit".
class LifecycleHandler {
public:
    explicit LifecycleHandler(channel::Endpoint &endpoint, std::function<void()> quit = {});
    ~LifecycleHandler();
    LifecycleHandler(const LifecycleHandler &) = delete;
    LifecycleHandler &operator=(const LifecycleHandler &) = delete;

    /// What "quit" does (the program ends its event loop).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }
    /// Asks the application to end for reason ("window" or "signal"). False when nothing
    /// listens, so the caller ends the program itself.
    bool requestQuit(const QString &reason);
    bool hasListener() const { return m_stream.hasListener(); }

private:
    channel::MethodChannel m_channel;
    channel::SingleListenerStream m_stream;
    channel::EventChannel m_events;
    std::function<void()> m_quit;
};

} // namespace orvanta::host
