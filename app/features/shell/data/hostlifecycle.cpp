// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/data/hostlifecycle.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

namespace lifecycle = channel::contracts::lifecycle;

// Turns the host's quit events into quitRequested and sends the application's own quit call to the
// same endpoint. The subscription is made from m_stream, so m_stream has to stay declared before
// m_events.
HostLifecycle::HostLifecycle(channel::Endpoint &host)
    : m_channel(host)
    , m_stream(host)
    , m_events(m_stream.listen())
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const channel::Value &value) {
        // An event that does not decode is dropped without a signal.
        if (const auto event = m_stream.decode(value))
            Q_EMIT quitRequested(event->reason);
    });
}

std::unique_ptr<HostLifecycle> HostLifecycle::create(AppScope &scope)
{
    return std::make_unique<HostLifecycle>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<> HostLifecycle::quit()
{
    const auto r = co_await m_channel.call<lifecycle::Quit>();
    // A failed reply becomes an exception, which QuitController::quit() catches to end the program
    // itself.
    channel::PlatformException::throwIfFailed(r, lifecycle::channelName(), lifecycle::quit);
}

} // namespace orvanta::app
