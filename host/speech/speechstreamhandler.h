// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/contracts/speech.h>
#include <orvanta/channel/singlelistener.h>

namespace orvanta::host {

/// Holds the one listener of the speech event stream; transcripts sent while nobody
/// listens are dropped.
class SpeechStreamHandler : public channel::SingleListenerStream {
public:
    /// Sends one transcript text to the listener, if any.
    void send(const QString &text) const
    {
        channel::contracts::EventSender<channel::contracts::speech::Contract>(*this).send({ text });
    }
};

} // namespace orvanta::host
