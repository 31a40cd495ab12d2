#include "engine/render/SurfaceTextures.h"

#include <algorithm>
#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

// Every pattern is worked out on the unit square and repeats across its
// edges (the noise wraps, the courses and joints divide the side evenly), so
// a wall of any length shows no seam. Values are shades around 0.5.

namespace engine::render {
namespace {

constexpr int kN = kSurfaceTextureSize;

struct Texel {
    float r = 0.5f, g = 0.5f, b = 0.5f, mirror = 0;
};

// Tiling noise in [-1, 1] at `cells` noise cells across the layer.
float noise(float u, float v, int cells, float seed) {
    return stb_perlin_noise3(u * cells, v * cells, seed, cells, cells, 0);
}

// Stretched noise: `across` cells along u, `down` along v (powers of two).
float noise2(float u, float v, int across, int down, float seed) {
    return stb_perlin_noise3(u * across, v * down, seed, across, down, 0);
}

// A few octaves, each twice as fine and half as strong.
float fractal(float u, float v, int cells, int octaves, float seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(u, v, cells << o, seed + static_cast<float>(o) * 7.1f) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A stable pseudo-random number in [0, 1) for a cell of a pattern.
float hash(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65536.f;
}

Texel grey(float v) {
    return {v, v, v, 0};
}

// Distance in texels from the nearest joint line of a grid of `cells` along one axis.
float fromJoint(float t, int cells) {
    float f = t * static_cast<float>(cells);
    float d = std::min(f - std::floor(f), std::ceil(f) - f);
    return d * static_cast<float>(kN) / static_cast<float>(cells);
}

Texel brick(float u, float v) {
    // 32 courses of 6.25 cm, 8 bricks a course (25 cm), every other course half a brick over.
    const int courses = 32, bricks = 8;
    int row = static_cast<int>(v * courses);
    float shift = (row % 2) ? 0.5f / bricks : 0;
    float uu = u + shift;
    uu -= std::floor(uu);
    int col = static_cast<int>(uu * bricks);
    bool mortar = fromJoint(v, courses) < 1.0f || fromJoint(uu, bricks) < 1.2f;
    float grain = fractal(u, v, 16, 2, 1.3f) * 0.06f;
    if (mortar) return grey(0.66f + grain);
    float k = hash(col, row, 1);
    float shade = 0.44f + k * 0.16f + grain;
    // Bricks differ a little in hue as well as in shade.
    return {shade * (1.02f + 0.05f * k), shade, shade * (0.97f - 0.04f * k), 0};
}

Texel plaster(float u, float v) {
    float blotch = fractal(u, v, 4, 3, 2.7f) * 0.07f;
    float grain = noise(u, v, 64, 3.1f) * 0.04f;
    // Rain streaks: darker runs down the wall.
    float streak = std::max(0.f, noise2(u, v, 16, 2, 4.2f)) * 0.05f;
    return grey(0.52f + blotch + grain - streak);
}

Texel concrete(float u, float v) {
    float stain = fractal(u, v, 4, 3, 5.5f) * 0.06f;
    float grain = noise(u, v, 128, 6.6f) * 0.05f;
    // Cast panels a metre square, their seams a shade darker.
    float seam = fromJoint(u, 2) < 1.5f || fromJoint(v, 2) < 1.5f ? -0.1f : 0;
    return grey(0.52f + stain + grain + seam);
}

Texel asphalt(float u, float v) {
    float grit = noise(u, v, 128, 8.8f) * 0.09f;
    float wear = fractal(u, v, 4, 2, 9.9f) * 0.05f;
    // The odd light stone in the mix.
    float stone = hash(static_cast<int>(u * kN), static_cast<int>(v * kN), 3) > 0.97f ? 0.12f : 0;
    return grey(0.5f + grit + wear + stone);
}

Texel paving(float u, float v) {
    // Stones half a metre square, laid in a running bond.
    const int rows = 4, cols = 4;
    int row = static_cast<int>(v * rows);
    float uu = u + ((row % 2) ? 0.5f / cols : 0);
    uu -= std::floor(uu);
    int col = static_cast<int>(uu * cols);
    float dj = std::min(fromJoint(v, rows), fromJoint(uu, cols));
    float grain = noise(u, v, 64, 10.1f) * 0.04f;
    if (dj < 2.0f) return grey(0.34f + grain);
    float bevel = dj < 5.0f ? -0.04f * (5.0f - dj) / 3.0f : 0;  // worn edges
    return grey(0.5f + (hash(col, row, 5) - 0.5f) * 0.12f + grain + bevel);
}

Texel roofTiles(float u, float v) {
    // Courses of 25 cm, tiles 20 cm... ten to a layer, each course shading darker
    // towards the lower edge that overlaps the next.
    const int courses = 8, tiles = 10;
    float f = v * courses;
    int row = static_cast<int>(f);
    float inRow = f - static_cast<float>(row);
    float uu = u + ((row % 2) ? 0.5f / tiles : 0);
    uu -= std::floor(uu);
    int col = static_cast<int>(uu * tiles);
    float across = uu * tiles - static_cast<float>(col);
    float round = std::sin(across * 3.14159f) * 0.08f;  // the curve of a tile
    float overlap = inRow < 0.12f ? -0.16f : -0.06f * (1 - inRow);
    float gap = fromJoint(uu, tiles) < 0.8f ? -0.08f : 0;
    float grain = noise(u, v, 32, 11.4f) * 0.04f;
    return grey(0.5f + round + overlap + gap + (hash(col, row, 7) - 0.5f) * 0.08f + grain);
}

Texel metal(float u, float v) {
    // Corrugated sheet: ribs 10 cm apart, with a rusty bloom here and there.
    float rib = std::sin(u * 20 * 2 * 3.14159f) * 0.07f;
    float rust = std::max(0.f, fractal(u, v, 4, 3, 12.2f) - 0.15f) * 0.35f;
    float scratch = noise2(u, v, 4, 64, 13.3f) * 0.02f;
    float s = 0.52f + rib + scratch - rust * 0.2f;
    return {s + rust * 0.12f, s - rust * 0.02f, s - rust * 0.12f, 0};
}

Texel leaves(float u, float v) {
    // Clumps of leaves, light where they face out, dark in the gaps.
    float clump = fractal(u, v, 8, 3, 14.4f);
    float leaf = noise(u, v, 64, 15.5f);
    float s = 0.5f + clump * 0.22f + leaf * 0.12f;
    float k = hash(static_cast<int>(u * 64), static_cast<int>(v * 64), 9);
    return {s * (0.95f + 0.1f * k), s, s * 0.9f, 0};
}

Texel glass(float u, float v) {
    // Windows a metre wide: a pale frame round each pane and a mullion down
    // the middle; the panes mirror the sky, the frames do not.
    const int panes = 2;
    float frame = fromJoint(u, panes);
    float mullion = std::abs(u * panes - std::floor(u * panes) - 0.5f) * kN / panes;
    if (frame < 6.f) return grey(1.0f);
    if (mullion < 2.f) return grey(0.85f);
    float smear = fractal(u, v, 4, 2, 16.6f) * 0.05f;
    return {0.45f + smear, 0.47f + smear, 0.5f + smear, 0.85f};
}

Texel surfaceTexel(Surface s, float u, float v) {
    switch (s) {
        case Surface::Plain:
            return grey(0.5f);
        case Surface::Brick:
            return brick(u, v);
        case Surface::Plaster:
            return plaster(u, v);
        case Surface::Concrete:
            return concrete(u, v);
        case Surface::Asphalt:
            return asphalt(u, v);
        case Surface::Paving:
            return paving(u, v);
        case Surface::RoofTiles:
            return roofTiles(u, v);
        case Surface::Metal:
            return metal(u, v);
        case Surface::Leaves:
            return leaves(u, v);
        case Surface::Glass:
            return glass(u, v);
    }
    return grey(0.5f);
}

uint8_t byte(float x) {
    return static_cast<uint8_t>(std::lround(std::clamp(x, 0.f, 1.f) * 255.f));
}

}  // namespace

SurfaceImages makeSurfaceImages() {
    SurfaceImages img;
    img.size = kN;
    img.layers = kSurfaceCount;
    img.rgba.resize(static_cast<size_t>(kN) * kN * 4 * img.layers);
    uint8_t* out = img.rgba.data();
    for (int layer = 0; layer < img.layers; ++layer)
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) {
                Texel t = surfaceTexel(static_cast<Surface>(layer), (static_cast<float>(x) + 0.5f) / kN,
                                       (static_cast<float>(y) + 0.5f) / kN);
                *out++ = byte(t.r);
                *out++ = byte(t.g);
                *out++ = byte(t.b);
                *out++ = byte(t.mirror);
            }
    return img;
}

const SurfaceImages& surfaceImages() {
    static const SurfaceImages kImages = makeSurfaceImages();
    return kImages;
}

}  // namespace engine::render
