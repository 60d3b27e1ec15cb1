// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recorder/cameracomposer.h"

#include <vector>

class QQuickWindow;

namespace orvanta::host {

class WebcamPreviewItem;

/// A camera view the window shows, fully opaque and ready, where it shows it.
struct ShownCamera {
    WebcamPreviewItem *view = nullptr;
    CameraPlacement placement; ///< in the window's pixels; holes: what is drawn over it
};

/// The camera views of window in paint order (GUI thread, or the render thread while the
/// GUI thread waits for the sync). A view that something covers whole is left out.
std::vector<ShownCamera> shownCamerasOf(QQuickWindow *window);

} // namespace orvanta::host
