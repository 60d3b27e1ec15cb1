// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::host {

/// What the window draws with.
enum class SceneRenderer {
    /// OpenGL, with contexts shared for the web engine.
    OpenGL,
    /// Qt Quick's software scene graph: it redraws only what changed, where a software
    /// OpenGL rasteriser redraws the whole window for every new camera frame.
    Software,
};

struct SceneRendererFacts {
    QString quickBackend;  ///< QT_QUICK_BACKEND as set by the user ("" when unset)
    bool rhiBackendChosen = false; ///< QSG_RHI_BACKEND is set
    bool hasGpu = false;   ///< a GPU render node (/dev/dri/renderD*) exists
};

/// Software when the user asks for it or no GPU exists (OpenGL would be a software
/// rasteriser); OpenGL when a GPU exists or the user picked another backend.
SceneRenderer chooseSceneRenderer(const SceneRendererFacts &facts);

/// The facts of this machine and environment.
SceneRendererFacts sceneRendererFacts();

/// Sets the renderer up; before the application object exists.
void applySceneRenderer(SceneRenderer renderer);

const char *sceneRendererName(SceneRenderer renderer);

} // namespace orvanta::host
