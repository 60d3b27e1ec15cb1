// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/finder.h"

namespace orvanta::channel::contracts::finder {

// Describes a channel with one method, reveal, whose request is a map holding a path. The decoder
// reads the key that the encoder writes and refuses arguments that are not a map or hold no text
// there.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { reveal }, { path } };
    return t;
}

Value Reveal::encodeRequest(const Request &request)
{
    return ValueMap { { path, request.path } };
}

Decoded<RevealRequest> Reveal::decodeRequest(const Value &arguments)
{
    const std::optional<QString> p = arguments[path].toText();
    if (!arguments.asMap() || !p)
        return DecodeFailure { invalidArgs, QStringLiteral("reveal requires a path") };
    return RevealRequest { *p };
}

} // namespace orvanta::channel::contracts::finder
