// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/appservices.h"

#include <QtGlobal>

namespace orvanta::app {

namespace {
// Keeps one process-wide pointer to the host's endpoint, which install() stores without owning;
// the endpoint must outlive every use through hostChannels().
channel::Endpoint *g_hostChannels = nullptr;
}

void AppServices::install(channel::Endpoint *hostChannels)
{
    g_hostChannels = hostChannels;
}

channel::Endpoint &AppServices::hostChannels()
{
    Q_ASSERT_X(g_hostChannels, "AppServices", "install() before use");
    return *g_hostChannels;
}

bool AppServices::installed()
{
    return g_hostChannels != nullptr;
}

} // namespace orvanta::app
