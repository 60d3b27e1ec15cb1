// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/webcamservice.h"

#include "webcam/cameracapture.h"
#include "webcam/webcampreviewitem.h"

#include <orvanta/channel/contracts/webcam.h>
#include <orvanta/channel/viewregistry.h>

namespace orvanta::host {

namespace webcam = channel::contracts::webcam;

// Connects the webcam channel to the camera views. The view registry calls createView for each new
// view, and the views share one capture; the method channel starts and stops only the view in
// m_shared. Both registrations capture this, so the destructor takes them back.
WebcamService::WebcamService(channel::Endpoint &endpoint, SourceFactory source)
    : m_endpoint(endpoint)
    , m_channel(endpoint, webcam::channelName())
    , m_sourceFactory(source ? std::move(source) : SourceFactory(&FrameSource::fromEnvironment))
{
    channel::ViewRegistry::of(endpoint.messenger()).registerViewType(webcam::viewType(), [this] {
        return static_cast<QObject *>(createView());
    });
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, channel::MethodResultSink result) {
        if (call.method == webcam::StartCamera::name()) {
            // Without a shared view there is nothing to start, and the call still succeeds.
            if (WebcamPreviewItem *view = m_shared.data()) {
                view->start([this] { m_channel.invokeMethod(webcam::CameraReady::name(), {}, [](auto) {}); });
            }
            // Sent without waiting for frames; the callback above reports readiness in a call of
            // its own.
            result.success();
        } else if (call.method == webcam::StopCamera::name()) {
            if (WebcamPreviewItem *view = m_shared.data())
                view->stop();
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

WebcamService::~WebcamService()
{
    m_channel.setMethodCallHandler({});
    channel::ViewRegistry::of(m_endpoint.messenger()).registerViewType(webcam::viewType(), {});
}

std::shared_ptr<CameraCapture> WebcamService::capture()
{
    // One capture while any view lives; the next view after the last one opens it anew.
    std::shared_ptr<CameraCapture> shared = m_capture.lock();
    if (!shared) {
        shared = std::make_shared<CameraCapture>(m_sourceFactory());
        // Held weakly: the views own the capture, so it goes with the last of them.
        m_capture = shared;
    }
    return shared;
}

// m_shared becomes null when its view is destroyed. If A is shared and B is made beside it, then
// after A goes the channel acts on no view until a third is made.
WebcamPreviewItem *WebcamService::createView()
{
    auto *view = new WebcamPreviewItem(capture());
    // A view made while another is shared never takes over, even once that one is gone.
    if (!m_shared)
        m_shared = view;
    return view;
}

} // namespace orvanta::host
