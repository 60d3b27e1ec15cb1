// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/data/hostlifecycle.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>
#include <orvanta/channel/protocol.h>

namespace orvanta::app {

namespace proto = channel::protocol::lifecycle;

HostLifecycle::HostLifecycle(channel::Endpoint &host)
    : m_channel(host, channel::names::lifecycle)
    , m_stream(channel::EventStream::create(host, channel::names::lifecycleEvents))
    , m_events(m_stream->listen())
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const channel::Value &event) {
        if (event[proto::event].toText() == proto::quitRequested)
            Q_EMIT quitRequested(event[proto::reason].toText().value_or(QString()));
    });
}

std::unique_ptr<HostLifecycle> HostLifecycle::create(AppScope &scope)
{
    return std::make_unique<HostLifecycle>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<> HostLifecycle::quit()
{
    const channel::MethodResult r = co_await m_channel.invoke(proto::quit, channel::ValueMap {});
    channel::PlatformException::check(r, m_channel, proto::quit);
}

} // namespace orvanta::app
