// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/lifecyclehandler.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

namespace orvanta::host {

namespace proto = channel::protocol::lifecycle;

// Carries the two halves of a quit: requestQuit sends an event to the listening application, and
// the application's quit call later runs m_quit. Nothing here links the two, so quit also works
// without a request.
LifecycleHandler::LifecycleHandler(channel::Endpoint &endpoint, std::function<void()> quit)
    : m_channel(endpoint, channel::names::lifecycle)
    , m_events(endpoint, channel::names::lifecycleEvents)
    , m_quit(std::move(quit))
{
    m_events.setStreamHandler(&m_stream);
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method != proto::quit) {
            result.notImplemented();
            return;
        }
        // The answer goes out first, because m_quit may end the event loop.
        result.success();
        // m_quit is read at call time, so a function given to setQuit after construction is used.
        if (m_quit)
            m_quit();
    });
}

LifecycleHandler::~LifecycleHandler()
{
    m_channel.setMethodCallHandler({});
    m_events.setStreamHandler(nullptr);
}

bool LifecycleHandler::requestQuit(const QString &reason)
{
    if (!m_stream.hasListener())
        return false;
    m_stream.send(channel::ValueMap { { proto::event, proto::quitRequested }, { proto::reason, reason } });
    return true;
}

} // namespace orvanta::host
