// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/lifecyclehandler.h"

#include <orvanta/channel/contracts/lifecycle.h>

namespace orvanta::host {

namespace lifecycle = channel::contracts::lifecycle;

// Carries out the quit exchange between host and application: requestQuit sends the reason as an
// event, and the application's later quit call runs m_quit. The two are independent, so the
// application may also quit unasked.
LifecycleHandler::LifecycleHandler(channel::Endpoint &endpoint, std::function<void()> quit)
    : m_channel(endpoint, lifecycle::channelName())
    , m_events(endpoint, lifecycle::eventChannelName())
    , m_quit(std::move(quit))
{
    m_events.setStreamHandler(&m_stream);
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method != lifecycle::Quit::name()) {
            result.notImplemented();
            return;
        }
        // Answered first, because m_quit may end the event loop.
        result.success();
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
    // False means that no event was sent.
    if (!m_stream.hasListener())
        return false;
    channel::contracts::EventSender<lifecycle::Contract>(m_stream).send({ reason });
    return true;
}

} // namespace orvanta::host
