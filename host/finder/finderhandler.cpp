// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/finderhandler.h"

#include <orvanta/channel/channelnames.h>

namespace orvanta::host {

FinderHandler::FinderHandler(channel::Endpoint &endpoint, std::unique_ptr<FileManagerRevealer> revealer)
    : m_channel(endpoint, channel::names::finder), m_revealer(std::move(revealer))
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method != QLatin1String("reveal")) {
            result.notImplemented();
            return;
        }
        const auto path = call.arguments[QStringLiteral("path")].toText();
        if (!call.arguments.asMap() || !path) {
            result.error(QStringLiteral("INVALID_ARGS"), QStringLiteral("reveal requires a path"));
            return;
        }
        m_revealer->reveal(*path, [result] { result.success(); });
    });
}

FinderHandler::~FinderHandler()
{
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
