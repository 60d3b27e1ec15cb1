// SPDX-License-Identifier: GPL-3.0-or-later
// Which scene graph the window draws with, from the environment and the machine.
#include "window/scenerenderer.h"

#include <gtest/gtest.h>

using namespace orvanta::host;

TEST(SceneRenderer, SoftwareWithoutAGpuOrWhenAskedOpenGlOtherwise)
{
    struct Case {
        const char *quickBackend;
        bool rhiChosen;
        bool gpu;
        SceneRenderer expected;
    };
    const Case cases[] = {
        { "", false, false, SceneRenderer::Software },      // OpenGL would be a software rasteriser
        { "", false, true, SceneRenderer::OpenGL },
        { "software", false, true, SceneRenderer::Software }, // the user's choice wins
        { "rhi", false, false, SceneRenderer::OpenGL },
        { "", true, false, SceneRenderer::OpenGL },
    };
    for (const Case &c : cases) {
        SceneRendererFacts facts;
        facts.quickBackend = QString::fromLatin1(c.quickBackend);
        facts.rhiBackendChosen = c.rhiChosen;
        facts.hasGpu = c.gpu;
        EXPECT_EQ(chooseSceneRenderer(facts), c.expected) << c.quickBackend << c.rhiChosen << c.gpu;
    }
}
