// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scenerenderer.h"

#include <QDir>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace orvanta::host {

SceneRenderer chooseSceneRenderer(const SceneRendererFacts &facts)
{
    if (facts.quickBackend == QLatin1String("software"))
        return SceneRenderer::Software;
    if (!facts.quickBackend.isEmpty() || facts.rhiBackendChosen)
        return SceneRenderer::OpenGL;
    return facts.hasGpu ? SceneRenderer::OpenGL : SceneRenderer::Software;
}

SceneRendererFacts sceneRendererFacts()
{
    SceneRendererFacts facts;
    facts.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    facts.rhiBackendChosen = qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    facts.hasGpu = !QDir(QStringLiteral("/dev/dri")).entryList({ QStringLiteral("renderD*") }, QDir::System).isEmpty();
    return facts;
}

void applySceneRenderer(SceneRenderer renderer)
{
    if (renderer == SceneRenderer::Software) {
        // No OpenGL at all: the web engine composites in software, and no rasteriser
        // library (about 50 MB) is loaded into the process.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Without this the X11 platform sets OpenGL up anyway, loading the rasteriser.
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
        return;
    }
    QtWebEngineQuick::initialize();
}

const char *sceneRendererName(SceneRenderer renderer)
{
    return renderer == SceneRenderer::Software ? "the software scene graph" : "OpenGL";
}

} // namespace orvanta::host
