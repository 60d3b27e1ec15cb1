// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/hostendpoint.h"

#include "core/state/appscope.h"

namespace orvanta::app {

// Gives a scope its channel endpoint, either installed or made on demand over a private messenger.
HostEndpoint &HostEndpoint::install(AppScope &scope, channel::Endpoint &channels)
{
    return scope.override<HostEndpoint>(std::make_unique<HostEndpoint>(channels));
}

HostEndpoint::~HostEndpoint() = default;

std::unique_ptr<HostEndpoint> HostEndpoint::create(AppScope &)
{
    auto detached = std::make_unique<channel::Messenger>();
    auto made = std::make_unique<HostEndpoint>(detached->app());
    // The endpoint comes from this messenger, so both must live equally long.
    made->m_detached = std::move(detached);
    return made;
}

channel::Endpoint *HostEndpoint::of(AppScope *scope)
{
    // Checked first because get() would create a detached instance.
    if (!scope || !scope->has<HostEndpoint>())
        return nullptr;
    return &scope->get<HostEndpoint>().channels();
}

} // namespace orvanta::app
