// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/finderhandler.h"

#include <orvanta/channel/contracts/finder.h>

namespace orvanta::host {

namespace finder = channel::contracts::finder;

// Connects the finder channel to the file manager revealer. A reveal call is checked against its
// contract and passed on, and the reply is sent when the revealer reports that it has finished;
// other methods are answered as not implemented.
FinderHandler::FinderHandler(channel::Endpoint &endpoint, std::unique_ptr<FileManagerRevealer> revealer)
    : m_channel(endpoint, finder::channelName())
    , m_revealer(std::move(revealer))
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method != finder::Reveal::name()) {
            result.notImplemented();
            return;
        }
        const auto request = channel::contracts::acceptRequest<finder::Reveal>(call.arguments, result);
        if (!request)
            return;
        // The result is captured by copy because the reply may come after this handler has
        // returned. It is success even when the revealer had to use its fallback.
        m_revealer->reveal(request->path, [result] { result.success(); });
    });
}

FinderHandler::~FinderHandler()
{
    // The installed lambda points to this object, so it is removed before the members go away.
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
