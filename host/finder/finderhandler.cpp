// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/finderhandler.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

namespace orvanta::host {

namespace proto = channel::protocol::finder;

// Routes the channel's reveal call to the revealer and answers once that has run its callback. The
// handler captures this, so it must not outlive the object.
FinderHandler::FinderHandler(channel::Endpoint &endpoint, std::unique_ptr<FileManagerRevealer> revealer)
    : m_channel(endpoint, channel::names::finder)
    , m_revealer(std::move(revealer))
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method != proto::reveal) {
            result.notImplemented();
            return;
        }
        const auto path = call.arguments[proto::path].toText();
        if (!call.arguments.asMap() || !path) {
            result.error(QStringLiteral("INVALID_ARGS"), QStringLiteral("reveal requires a path"));
            return;
        }
        // The sink is copied into the callback because the answer may come after this handler has
        // returned. Success is also the answer after the fallback.
        m_revealer->reveal(*path, [result] { result.success(); });
    });
}

FinderHandler::~FinderHandler()
{
    // Cleared before the members go, since m_revealer is destroyed ahead of m_channel.
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
