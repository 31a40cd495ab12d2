#pragma once
// The town's surfaces as textures: brick, plaster, concrete, asphalt, paving
// stones, roof tiles, metal, leaves and window glass, made by code when the
// first renderer starts and kept for the life of the process. Each is a
// square layer of one layered atlas (an array texture, so every layer
// repeats cleanly and keeps its own mip-maps).
//
// The layers are detail maps around a mid grey: the shader doubles them and
// multiplies the set's own colour, so a red-brick town stays red and a grey
// one grey. The alpha channel says how much a texel mirrors the sky (panes
// of glass); every other surface leaves it at 0. No OpenGL here: tested headless.
#include <cstdint>
#include <vector>

#include "engine/scene/Visuals.h"

namespace engine::render {

constexpr int kSurfaceTextureSize = 256;  // texels along a layer's side
constexpr float kSurfaceTileMetres = 2;   // one layer covers this many metres of wall or ground

struct SurfaceImages {
    int size = kSurfaceTextureSize;
    int layers = 0;
    std::vector<uint8_t> rgba;  // layer after layer, rows of `size` RGBA texels
    const uint8_t* texel(int layer, int x, int y) const {
        return &rgba[((static_cast<size_t>(layer) * size + y) * size + x) * 4];
    }
};

// Layer of the atlas for a surface (its enum value: Plain is a flat grey).
inline int surfaceLayer(Surface s) {
    return static_cast<int>(s);
}

// Every layer, made once per process on first use.
const SurfaceImages& surfaceImages();
// Makes them afresh (what `surfaceImages` caches).
SurfaceImages makeSurfaceImages();

}  // namespace engine::render
