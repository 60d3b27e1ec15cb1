// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/messenger.h>

#include <memory>

namespace orvanta::app {

class AppScope;

/// The application end of the host's channels, held by the scope: the entry (or a test)
/// puts it in before any channel client is made, and every client takes it from there.
class HostEndpoint {
public:
    explicit HostEndpoint(channel::Endpoint &channels)
        : m_channels(&channels)
    {
    }
    ~HostEndpoint();

    /// Puts the endpoint into a scope that has not handed one out yet.
    static HostEndpoint &install(AppScope &scope, channel::Endpoint &channels);
    /// A scope nothing installed a host in (a test of one feature) reaches no host: every call
    /// is answered "not implemented", as a channel without a handler is.
    static std::unique_ptr<HostEndpoint> create(AppScope &);

    /// The endpoint of the scope's host, or null when there is none (QML-made views outside
    /// a running app, such as a view test without a host).
    static channel::Endpoint *of(AppScope *scope);

    channel::Endpoint &channels() const { return *m_channels; }

private:
    std::unique_ptr<channel::Messenger> m_detached;
    channel::Endpoint *m_channels;
};

} // namespace orvanta::app
