#pragma once
// Camera-facing effects (sprites, billboards, line trails, particles): one
// batched vertex stream drawn with procedural shapes, so a muzzle flash, a
// blood splat or a smoke puff needs no texture.
#include <string_view>
#include <vector>

#include "engine/render/Gl.h"

namespace engine::render {

// Procedural shapes an effect quad can take.
enum class EffectShape {
    Solid = 0,
    SoftDisc = 1,
    Flash = 2,
    Blood = 3,
    Spark = 4,
    Trail = 5,
    Hole = 6,
    Dust = 7
};

struct EffectVertex {
    Vec3 position;
    Vec2 uv;  // 0..1 across the quad
    Vec4 color;
    float shape;
};

// The shape a sprite name asks for ("flash", "muzzle", "blood", "spark",
// "smoke", "square", "trail", "hole", "dust"); unknown and empty names are soft discs.
EffectShape effectShapeFor(std::string_view spriteName);
// Whether the shape adds light (drawn additively) rather than covering.
bool additive(EffectShape s);

// Appends a quad centred at `center` spanning `right` and `up` (half extents).
void appendEffectQuad(std::vector<EffectVertex>& out, Vec3 center, Vec3 right, Vec3 up, Vec4 color,
                      EffectShape shape);

void setupEffectVertexLayout();  // for the bound vertex array and buffer

// Far away, a puff or a trace would shrink below a pixel and vanish: no
// particle is drawn less than this many pixels across, no line thinner.
constexpr float kMinParticlePixels = 3;
constexpr float kMinLinePixels = 2.5f;

// The half size of a quad `halfSize` across at `depth` metres in front of a
// camera whose picture spans `pixelsPerMetre` pixels for a metre at 1 m, grown
// so that it covers at least `minPixels` pixels; as it is when near enough.
float atLeastPixels(float halfSize, float depth, float pixelsPerMetre, float minPixels);

extern const char* const kSpriteVs;
extern const char* const kSpriteFs;

}  // namespace engine::render
