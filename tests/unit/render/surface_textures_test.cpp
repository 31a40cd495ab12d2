// The town's surface textures: each layer must repeat without a seam (walls
// are many layers long), sit around mid grey (so a set keeps its colours once
// the shader doubles it), and only glass may mirror the sky.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/MeshBuilder.h"
#include "engine/render/SurfaceTextures.h"

namespace {

using namespace engine;
using namespace engine::render;

float lum(const SurfaceImages& img, int layer, int x, int y) {
    const uint8_t* t = img.texel(layer, x, y);
    return (t[0] + t[1] + t[2]) / (3.f * 255.f);
}

TEST(SurfaceTextures, EveryLayerRepeatsWithoutASeamAndKeepsTheSetsColour) {
    const SurfaceImages& img = surfaceImages();
    ASSERT_EQ(img.layers, kSurfaceCount);
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.size) * img.size * 4 * img.layers);
    const int n = img.size;
    for (int layer = 0; layer < img.layers; ++layer) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        double sum = 0, seam = 0, inside = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) sum += lum(img, layer, x, y);
        // Across the wrap (last column to first) the step is no bigger than
        // between neighbours inside the layer.
        for (int y = 0; y < n; ++y) {
            seam += std::abs(lum(img, layer, n - 1, y) - lum(img, layer, 0, y));
            inside += std::abs(lum(img, layer, n / 2 - 1, y) - lum(img, layer, n / 2, y));
        }
        for (int x = 0; x < n; ++x) {
            seam += std::abs(lum(img, layer, x, n - 1) - lum(img, layer, x, 0));
            inside += std::abs(lum(img, layer, x, n / 2 - 1) - lum(img, layer, x, n / 2));
        }
        double mean = sum / (static_cast<double>(n) * n);
        if (static_cast<Surface>(layer) != Surface::Glass) {
            EXPECT_NEAR(mean, 0.5, 0.08);
        }
        EXPECT_LE(seam, inside * 2.5 + 2.0);
    }
}

TEST(SurfaceTextures, PlainIsFlatAndOnlyGlassMirrors) {
    const SurfaceImages& img = surfaceImages();
    int mirroring = 0;
    for (int layer = 0; layer < img.layers; ++layer)
        for (int y = 0; y < img.size; y += 7)
            for (int x = 0; x < img.size; x += 5) {
                const uint8_t* t = img.texel(layer, x, y);
                if (static_cast<Surface>(layer) == Surface::Plain) {
                    EXPECT_EQ(t[0], 128);
                    EXPECT_EQ(t[1], 128);
                    EXPECT_EQ(t[2], 128);
                }
                if (t[3] == 0) continue;
                EXPECT_EQ(static_cast<Surface>(layer), Surface::Glass);
                mirroring++;
            }
    EXPECT_GT(mirroring, 0);
}

TEST(SurfaceTextures, MadeOncePerProcessAndTheSameEveryTime) {
    EXPECT_EQ(&surfaceImages(), &surfaceImages());
    EXPECT_EQ(makeSurfaceImages().rgba, surfaceImages().rgba);
}

TEST(SurfaceTextures, MergedMeshesKeepEachPartsSurface) {
    // A prop with a leafy part and a part that takes the renderer's surface.
    MeshData part = MeshBuilder()
                        .surface(Surface::Leaves)
                        .box(MeshBuilder::at(Vec3(0)))
                        .surface(Surface::Plain)
                        .box(MeshBuilder::at(Vec3(2, 0, 0)))
                        .build();
    MeshData merged;
    appendPlaced(merged, part, Mat4(1), Vec3(1), Surface::Brick);
    int leaves = 0, brick = 0;
    for (const Vertex& v : merged.vertices) {
        if (v.surface == static_cast<float>(Surface::Leaves)) leaves++;
        if (v.surface == static_cast<float>(Surface::Brick)) brick++;
    }
    EXPECT_EQ(leaves, brick);
    EXPECT_EQ(leaves + brick, static_cast<int>(merged.vertices.size()));
}

}  // namespace
