// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pendinghandler.h"

#include "common/windowguard.h"

namespace orvanta::host {

// Answers calls on a channel with "not implemented". When noWindowCode is given, ensureWindow is
// asked first, and a failed check ends the call there; without a code the window is not looked at.
PendingHandler::PendingHandler(channel::Endpoint &endpoint, QString channelName, QPointer<QWindow> window,
                               std::optional<QString> noWindowCode)
    : m_channel(endpoint, std::move(channelName))
{
    m_channel.setMethodCallHandler([window, noWindowCode](const channel::MethodCall &, const channel::MethodResultSink &result) {
        if (noWindowCode && !ensureWindow(window, result, *noWindowCode))
            return;
        result.notImplemented();
    });
}

PendingHandler::~PendingHandler()
{
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
