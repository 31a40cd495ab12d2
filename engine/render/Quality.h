#pragma once
// What each graphics quality level means for the renderer.
#include "engine/scene/Visuals.h"

namespace engine::render {

struct RenderQuality {
    float resolutionScale = 1;   // 3D drawn at this fraction of the window, then stretched
    int shadowMapSize = 2048;    // texels a side; 0 turns sun shadows off
    bool softShadows = true;     // 3 x 3 filtered shadow edges
    float particleFraction = 1;  // share of each particle system's particles drawn
};

// Low: 3/4 resolution, no shadows, a third of the particles. Medium: 85 %
// resolution, hard 1024 shadows, two thirds of the particles. High: full.
inline RenderQuality renderQuality(int level) {
    switch (level) {
        case 0:
            return RenderQuality{0.75f, 0, false, 0.35f};
        case 1:
            return RenderQuality{0.85f, 1024, false, 0.65f};
        default:
            return RenderQuality{};
    }
}

}  // namespace engine::render
