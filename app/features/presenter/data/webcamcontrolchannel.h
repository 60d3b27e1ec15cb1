// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/contracts/webcam.h>

#include <functional>

namespace orvanta::app {

class AppScope;

/// The application end of the webcam control channel: switches the host's camera on and
/// off and hears "cameraReady" when frames arrive after a start.
class WebcamControlChannel {
public:
    explicit WebcamControlChannel(AppScope &scope);
    explicit WebcamControlChannel(channel::Endpoint &hostChannels);

    /// Sends "startCamera" without waiting for or looking at the answer.
    void startCamera() const;
    /// Sends "stopCamera" without waiting for or looking at the answer.
    void stopCamera() const;
    /// Answers the host's calls from now on for this owner: every call gets an empty (null)
    /// result, and "cameraReady" also runs onReady. Replaces an earlier owner's handler.
    void installHandler(const void *owner, std::function<void()> onReady);
    /// Stops answering the host's calls, unless another owner installed its handler since.
    void removeHandler(const void *owner);

private:
    channel::contracts::Client<channel::contracts::webcam::Contract> m_channel;
    const void *m_owner = nullptr;
};

} // namespace orvanta::app
