// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "webcam/framesource.h"
#include "webcam/webcampreviewitem.h"

#include <orvanta/channel/methodchannel.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace orvanta::host {

class CameraCapture;

/// The webcam preview: registers the view type bundle identifier + "/webcamPreview" and
/// answers the control channel ("startCamera", "stopCamera"; sends "cameraReady"). The
/// control channel acts on the shared view: a view made while no shared view is alive.
/// All views take frames from one capture of the camera.
class WebcamService {
public:
    using SourceFactory = std::function<std::unique_ptr<FrameSource>()>;

    /// source: makes the frame source when the first view needs it (the environment's
    /// choice when empty).
    WebcamService(channel::Endpoint &endpoint, SourceFactory source = {});
    ~WebcamService();
    WebcamService(const WebcamService &) = delete;
    WebcamService &operator=(const WebcamService &) = delete;

    /// A new view (the registered factory's work; the caller owns it).
    WebcamPreviewItem *createView();
    /// The view the control channel acts on, or null.
    WebcamPreviewItem *sharedView() const { return m_shared.data(); }

private:
    std::shared_ptr<CameraCapture> capture();

    channel::Endpoint &m_endpoint;
    channel::MethodChannel m_channel;
    SourceFactory m_sourceFactory;
    std::weak_ptr<CameraCapture> m_capture;
    QPointer<WebcamPreviewItem> m_shared;
};

} // namespace orvanta::host
