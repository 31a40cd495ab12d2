#pragma once
// What each graphics quality level means for the renderer.
#include "engine/scene/Visuals.h"

namespace engine::render {

struct RenderQuality {
    float resolutionScale = 1;  // 3D drawn at this fraction of the window, then stretched
    int shadowMapSize = 2048;   // texels a side; 0 turns sun shadows off
    // Four filtered comparisons a pixel instead of one: a wider soft edge, at
    // about a third of a software-rasterised frame. No level asks for it now:
    // at 2048 texels over 140 m one filtered comparison already shows a
    // smooth edge narrower than a pixel outside the scope.
    bool softShadows = false;
    float particleFraction = 1;  // share of each particle system's particles drawn
    // Sun and ambient light at the vertices instead of each pixel (fog stays
    // per pixel); only without shadows.
    bool vertexLighting = false;
    // The meshes marked as detail (street furniture, roof clutter) drawn: at
    // low their ten thousand small triangles cost a quarter of a frame on
    // two cores, for pieces a few pixels across from the post.
    bool detail = true;
    // The people's moving parts merged on the CPU into one draw each frame:
    // it spares the rasteriser's set-up thread a hundred and fifty draws. It
    // pays at every level since the small parts take fewer triangles (on two
    // cores it once lost to the merge's own work on the full meshes).
    bool mergeMovers = true;
    // The near half of each camera's opaque meshes handed to the rasteriser
    // as soon as it is set up, so that its threads draw while the main one
    // sets up the rest: a tenth off the frame on many cores, a loss on two,
    // where the threads share the cores with the main one.
    bool handOverNearHalf = true;
    // The shadow map drawn whole every frame, as a reference for the kept
    // and patched one (tests); no level asks for it.
    bool redrawShadowsEveryFrame = false;
};

// Low: half resolution (stretched pixel for pixel), no shadows, lit at the
// vertices, a third of the particles, no detail meshes. Medium: 85 %
// resolution, 1024 shadows, two thirds of the particles. High: full
// resolution, 2048 shadows, every particle. Shadow edges are filtered (one
// bilinear comparison) at both, and both hand the near half of a camera's
// meshes to the rasteriser early.
inline RenderQuality renderQuality(int level) {
    switch (level) {
        case 0:
            return RenderQuality{.resolutionScale = 0.5f,
                                 .shadowMapSize = 0,
                                 .particleFraction = 0.35f,
                                 .vertexLighting = true,
                                 .detail = false,
                                 .handOverNearHalf = false};
        case 1:
            return RenderQuality{.resolutionScale = 0.85f, .shadowMapSize = 1024, .particleFraction = 0.65f};
        default:
            return RenderQuality{};
    }
}

}  // namespace engine::render
