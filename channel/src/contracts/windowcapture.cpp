// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/windowcapture.h"

namespace orvanta::channel::contracts::windowCapture {

// Describes a channel with the single method captureWindow, whose reply is bare bytes rather than
// a map. Decoding fails for another type and otherwise moves the bytes into the reply without
// inspecting their content.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { captureWindow }, {} };
    return t;
}

Decoded<CaptureReply> CaptureWindow::decodeReply(const Value &reply)
{
    std::optional<QByteArray> png = reply.toBytes();
    if (!png)
        return DecodeFailure { malformedReply, QStringLiteral("captureWindow answered something other than bytes") };
    return CaptureReply { std::move(*png) };
}

} // namespace orvanta::channel::contracts::windowCapture
