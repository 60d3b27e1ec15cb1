// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/data/webcamcontrolchannel.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

namespace orvanta::app {

// Sends camera commands to the host and passes its "cameraReady" call on to whichever owner
// installed a handler last. The owner is kept as a bare address and only compared, so a screen
// closing late cannot remove the handler of the screen that replaced it.
WebcamControlChannel::WebcamControlChannel(AppScope &scope)
    : WebcamControlChannel(scope.get<HostEndpoint>().channels())
{
}

namespace webcam = channel::contracts::webcam;

WebcamControlChannel::WebcamControlChannel(channel::Endpoint &hostChannels)
    : m_channel(hostChannels)
{
}

void WebcamControlChannel::startCamera() const
{
    m_channel.send<webcam::StartCamera>();
}

void WebcamControlChannel::stopCamera() const
{
    m_channel.send<webcam::StopCamera>();
}

void WebcamControlChannel::installHandler(const void *owner, std::function<void()> onReady)
{
    m_owner = owner;
    m_channel.channel().setMethodCallHandler(
        [onReady = std::move(onReady)](const channel::MethodCall &call, channel::MethodResultSink result) {
            // Answered before the name is looked at, so unknown calls get a reply too, and the
            // host's answer does not depend on what onReady does.
            result.success();
            if (call.method == webcam::CameraReady::name())
                onReady();
        });
}

void WebcamControlChannel::removeHandler(const void *owner)
{
    // A screen that replaced this one keeps its handler.
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_channel.channel().setMethodCallHandler({});
}

} // namespace orvanta::app
