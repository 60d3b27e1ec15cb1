// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/messenger.h>

namespace orvanta::app {

/// What the library reaches of the outside world: the application end of the host's
/// channels. Set once by the entry (or a test) before any store is created.
class AppServices {
public:
    static void install(channel::Endpoint *hostChannels);
    /// The application end of the messenger; the library's channel clients call through it.
    static channel::Endpoint &hostChannels();
    static bool installed();
};

} // namespace orvanta::app
