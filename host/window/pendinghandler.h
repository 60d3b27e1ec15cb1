// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/methodchannel.h>

#include <QPointer>
#include <QWindow>

#include <optional>

namespace orvanta::host {

/// Answers a channel whose service is not built yet: every method is "not implemented",
/// after the window check when the channel's handler holds the window weakly.
class PendingHandler {
public:
    PendingHandler(channel::Endpoint &endpoint, QString channelName, QPointer<QWindow> window = {},
                   std::optional<QString> noWindowCode = std::nullopt);
    ~PendingHandler();

private:
    channel::MethodChannel m_channel;
};

} // namespace orvanta::host
