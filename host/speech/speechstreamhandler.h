// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/singlelistener.h>

namespace orvanta::host {

/// Holds the one listener of the speech event stream; transcripts sent while nobody
/// listens are dropped.
class SpeechStreamHandler : public channel::SingleListenerStream {
public:
    /// Sends one transcript text to the listener, if any.
    void send(const QString &text) const { SingleListenerStream::send(channel::Value(text)); }
};

} // namespace orvanta::host
