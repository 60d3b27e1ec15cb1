// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/lifecycle.h"

namespace orvanta::channel::contracts::lifecycle {

// Encodes and decodes the quitRequested event, a map with the event's name and a reason. Decoding
// insists on the name, since it identifies the event, but turns a missing or non-text reason into
// an empty string.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { quit, quitRequested }, { event, reason }, { eventChannelName() } };
    return t;
}

Value encodeEvent(const QuitRequested &e)
{
    return ValueMap { { event, quitRequested }, { reason, e.reason } };
}

Decoded<QuitRequested> decodeEvent(const Value &e)
{
    if (e[event].toText() != quitRequested)
        return DecodeFailure { QStringLiteral("unknownEvent"), QStringLiteral("Not a quitRequested event") };
    return QuitRequested { e[reason].toText().value_or(QString()) };
}

} // namespace orvanta::channel::contracts::lifecycle
