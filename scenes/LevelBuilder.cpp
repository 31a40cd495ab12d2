#include "scenes/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "game/misc/AutoDestroy.h"

// Parts are children of the prop's root in its local space (x across, y up,
// z deep). A part's scale is its size, so a unit box collider on it fits.
//
// Sections: parts - the props by kind - templates.

namespace scenes {

namespace {

using engine::Color;
using engine::MeshRenderer;
using engine::Object;
using engine::Scene;
using engine::Surface;
using engine::Vec3;

Color shade(Color c, float f) {
    return Color{c.r * f, c.g * f, c.b * f, c.a};
}

const Color kWindow{0.16f, 0.2f, 0.26f, 1};
const Color kTyre{0.06f, 0.06f, 0.06f, 1};
const Color kMetal{0.45f, 0.47f, 0.5f, 1};

// --- parts -------------------------------------------------------------------------------------

// A visible part; `solid` adds a box collider of its size.
Object& part(Scene& s, Object& parent, const char* name, MeshRenderer::Shape shape, Vec3 center, Vec3 size,
             Color color, bool solid, Vec3 euler = Vec3(0)) {
    Object& o = s.create(name, &parent);
    o.transform().setLocalPosition(center);
    o.transform().setLocalEulerAngles(euler);
    // Cylinders and capsules are 2 tall at scale 1.
    Vec3 scale = size;
    if (shape == MeshRenderer::Shape::Cylinder || shape == MeshRenderer::Shape::Capsule) scale.y = size.y / 2;
    o.transform().setLocalScale(scale);
    auto& m = o.add<MeshRenderer>();
    m.shape = shape;
    m.color = color;
    if (solid) {
        auto& c = o.add<engine::BoxCollider>();
        // The collider's unit box takes the object's scale; for the 2-tall shapes it spans 1 of 2.
        if (shape == MeshRenderer::Shape::Cylinder || shape == MeshRenderer::Shape::Capsule)
            c.size = Vec3(1, 2, 1);
    }
    return o;
}

Object& box(Scene& s, Object& parent, const char* name, Vec3 center, Vec3 size, Color c, bool solid = true,
            Vec3 euler = Vec3(0)) {
    return part(s, parent, name, MeshRenderer::Shape::Box, center, size, c, solid, euler);
}

// What a part looks made of; the pattern is drawn over its colour.
Object& made(Object& o, Surface surface) {
    o.get<MeshRenderer>()->surface = surface;
    return o;
}

// Decoration: seen, never hit or walked on.
Object& trim(Scene& s, Object& parent, const char* name, Vec3 center, Vec3 size, Color c, Surface surface) {
    return made(box(s, parent, name, center, size, c, false), surface);
}

// Red and brown walls read as brick, pale ones as rendered plaster, tall
// blocks as cast concrete.
Surface wallSurface(const PropSpec& p) {
    if (p.size.y > 15) return Surface::Concrete;
    return p.color.r > p.color.g * 1.18f ? Surface::Brick : Surface::Plaster;
}

bool named(const PropSpec& p, const char* word) {
    return p.name.find(word) != std::string::npos;
}

// One side of a block in its own space: `normal` points out of it, `along`
// runs across it, `width` is how wide it is and `depth` how far it stands
// from the block's centre.
struct Facade {
    Vec3 normal, along;
    float width = 0, depth = 0;
    // A point `u` across the side, `y` up and `out` in front of it.
    Vec3 at(float u, float y, float out) const { return normal * (depth + out) + along * u + Vec3(0, y, 0); }
    // A part `thick` out of the side, `high` and `wide` across it.
    Vec3 size(float thick, float high, float wide) const {
        return glm::abs(normal) * thick + glm::abs(along) * wide + Vec3(0, high, 0);
    }
};

Facade facadeOf(const PropSpec& p, const SetLayout& layout) {
    Facade f;
    f.normal = facadeSide(p, layout);
    f.along = Vec3(f.normal.z, 0, -f.normal.x);
    f.width = std::abs(f.normal.x) > 0 ? p.size.z : p.size.x;
    f.depth = (std::abs(f.normal.x) > 0 ? p.size.x : p.size.z) / 2;
    return f;
}

// A tree's top: named so, or a leafy green cylinder standing off the ground
// (on its trunk). Green drums on the ground stay drums.
bool isTreeTop(const PropSpec& p) {
    if (named(p, "Crown")) return true;
    const Color c = p.color;
    return p.position.y > 0.5f && c.g > c.r * 1.1f && c.g > c.b * 1.1f;
}

// --- the props by kind -------------------------------------------------------------------------

// A block of flats: the walls, a dark window strip per floor on each side,
// and a roof slab that overhangs a little.
void house(Scene& s, Object& root, const PropSpec& p, const SetLayout& layout) {
    Vec3 sz = p.size;
    made(box(s, root, "Walls", {0, sz.y / 2, 0}, sz, p.color), wallSurface(p));
    const float floorHeight = 3;
    int floors = std::max(1, static_cast<int>(sz.y / floorHeight));
    for (int f = 0; f < floors; f++) {
        float y = f * floorHeight + floorHeight * 0.55f;
        if (y + 0.6f > sz.y) break;
        // Framed panes (the glass texture draws the frames) over a sill that
        // stands out of the wall.
        made(box(s, root, "WindowsFront", {0, y, -sz.z / 2 - 0.03f}, {sz.x * 0.8f, 1.1f, 0.06f}, kWindow,
                 false),
             Surface::Glass);
        made(
            box(s, root, "WindowsBack", {0, y, sz.z / 2 + 0.03f}, {sz.x * 0.8f, 1.1f, 0.06f}, kWindow, false),
            Surface::Glass);
        made(box(s, root, "WindowsLeft", {-sz.x / 2 - 0.03f, y, 0}, {0.06f, 1.1f, sz.z * 0.8f}, kWindow,
                 false),
             Surface::Glass);
        made(box(s, root, "WindowsRight", {sz.x / 2 + 0.03f, y, 0}, {0.06f, 1.1f, sz.z * 0.8f}, kWindow,
                 false),
             Surface::Glass);
        Color sill = shade(p.color, 1.15f);
        trim(s, root, "LedgeFront", {0, y - 0.62f, -sz.z / 2 - 0.1f}, {sz.x * 0.84f, 0.12f, 0.2f}, sill,
             Surface::Concrete);
        trim(s, root, "LedgeBack", {0, y - 0.62f, sz.z / 2 + 0.1f}, {sz.x * 0.84f, 0.12f, 0.2f}, sill,
             Surface::Concrete);
    }
    // The side that faces the street gets a shop front on some blocks and
    // balconies on others; which, the block's place decides, so a set always
    // looks the same. The front door opens onto the street too.
    const Facade f = facadeOf(p, layout);
    const int pick = static_cast<int>(std::abs(p.position.x * 7 + p.position.z * 13));
    const HouseFront front = houseFront(p);
    if (front == HouseFront::Shop) {
        const Color awnings[] = {{0.62f, 0.16f, 0.14f, 1},
                                 {0.16f, 0.36f, 0.22f, 1},
                                 {0.18f, 0.26f, 0.5f, 1},
                                 {0.7f, 0.52f, 0.14f, 1}};
        made(box(s, root, "ShopWindow", f.at(-0.1f * f.width, 1.45f, 0.07f),
                 f.size(0.06f, 2.3f, f.width * 0.56f), kWindow, false),
             Surface::Glass);
        trim(s, root, "Fascia", f.at(-0.06f * f.width, 2.85f, 0.09f), f.size(0.1f, 0.4f, f.width * 0.68f),
             shade(p.color, 0.5f), Surface::Plain);
        trim(s, root, "Awning", f.at(-0.1f * f.width, 2.7f, 0.55f), f.size(1.0f, 0.06f, f.width * 0.6f),
             awnings[(pick / 2) % 4], Surface::Plain)
            .transform()
            .setLocalEulerAngles({14 * f.normal.z, 0, -14 * f.normal.x});
    } else if (front == HouseFront::Balconies) {
        for (int fl = 1; fl < floors; fl++) {
            float y = fl * floorHeight + 0.05f;
            if (y + 2 > sz.y) break;
            for (float u : {-f.width * 0.25f, f.width * 0.25f}) {
                trim(s, root, "Balcony", f.at(u, y, 0.4f), f.size(0.8f, 0.12f, 2.4f), shade(p.color, 0.9f),
                     Surface::Concrete);
                trim(s, root, "Railing", f.at(u, y + 0.5f, 0.78f), f.size(0.05f, 0.9f, 2.4f), kMetal,
                     Surface::Metal);
            }
        }
    }
    // A door onto the street and a chimney stack on the roof.
    trim(s, root, "Door", f.at(0.32f * f.width, 1.1f, 0.04f), f.size(0.08f, 2.2f, 1.1f),
         shade(p.color, 0.45f), Surface::Plain);
    made(box(s, root, "RoofSlab", {0, sz.y + 0.15f, 0}, {sz.x + 0.4f, 0.3f, sz.z + 0.4f},
             shade(p.color, 0.6f)),
         Surface::Concrete);
    trim(s, root, "Chimney", {-sz.x * 0.3f, sz.y + 0.9f, sz.z * 0.2f}, {0.8f, 1.2f, 0.8f},
         shade(p.color, 0.7f), Surface::Brick);
}

// What a plain box is made of, by its name.
Surface boxSurface(const PropSpec& p) {
    return named(p, "Hedge") ? Surface::Leaves : named(p, "Wall") ? Surface::Brick : Surface::Plain;
}

// The wall a pitched roof's ends are closed in: that of the block it stands
// on (its top at the roof's foot, the roof's middle over it), or a shade of
// the roof's own colour where it stands on nothing we know.
struct GableWall {
    Color color;
    Surface surface;
};
GableWall gableWall(const PropSpec& roof, const SetLayout& layout) {
    for (const PropSpec& b : layout.blocks) {
        if (std::abs(b.position.y + b.size.y - roof.position.y) > 0.5f) continue;  // on its slab too
        const float yaw = b.yaw * engine::kDeg2Rad, c = std::cos(yaw), sn = std::sin(yaw);
        const Vec3 d = roof.position - b.position;
        const float x = d.x * c - d.z * sn, z = d.x * sn + d.z * c;
        if (std::abs(x) > b.size.x / 2 || std::abs(z) > b.size.z / 2) continue;
        return {b.color, b.kind == "house" ? wallSurface(b) : boxSurface(b)};
    }
    return {shade(roof.color, 0.8f), Surface::Plaster};
}

// A pitched roof: two slopes meeting along the prop's depth (z), standing on
// y, and a gable wall under each end so the triangle below the ridge is
// closed from every side (seen and shadowed only: the slopes carry the
// colliders).
void roof(Scene& s, Object& root, const PropSpec& p, const SetLayout& layout) {
    Vec3 sz = p.size;
    float half = sz.x / 2;
    float angle = std::atan2(sz.y, half) * engine::kRad2Deg;
    float slope = std::sqrt(half * half + sz.y * sz.y);
    made(box(s, root, "SlopeLeft", {-half / 2, sz.y / 2, 0}, {slope, 0.25f, sz.z}, p.color, true,
             {0, 0, angle}),
         Surface::RoofTiles);
    made(box(s, root, "SlopeRight", {half / 2, sz.y / 2, 0}, {slope, 0.25f, sz.z}, p.color, true,
             {0, 0, -angle}),
         Surface::RoofTiles);
    // A little inside the slopes' ends, so the tiles' edge stays in front.
    const GableWall wall = gableWall(p, layout);
    for (float end : {-1.f, 1.f}) {
        Object& g = part(s, root, "Gable", MeshRenderer::Shape::Named, {0, 0, end * (sz.z / 2 - 0.03f)},
                         {sz.x, sz.y, 1}, wall.color, false, {0, end > 0 ? 180.f : 0.f, 0});
        g.get<MeshRenderer>()->meshName = "gable";
        made(g, wall.surface);
    }
}

// An upright tank on four legs with a pipe and a valve wheel.
void boiler(Scene& s, Object& root, const PropSpec& p) {
    Vec3 sz = p.size;
    float legs = std::min(1.0f, sz.y * 0.15f);
    made(part(s, root, "Tank", MeshRenderer::Shape::Cylinder, {0, legs + (sz.y - legs) / 2, 0},
              {sz.x, sz.y - legs, sz.z}, p.color, true),
         Surface::Metal);
    for (int i = 0; i < 4; i++) {
        float x = (i % 2 ? 1 : -1) * sz.x * 0.3f, z = (i / 2 ? 1 : -1) * sz.z * 0.3f;
        box(s, root, "Leg", {x, legs / 2, z}, {0.15f, legs, 0.15f}, kMetal, false);
    }
    part(s, root, "Pipe", MeshRenderer::Shape::Cylinder, {sz.x * 0.5f, sz.y * 0.5f, 0},
         {0.25f, sz.y * 0.6f, 0.25f}, kMetal, false);
    part(s, root, "Valve", MeshRenderer::Shape::Cylinder, {sz.x * 0.5f + 0.2f, sz.y * 0.45f, 0},
         {0.6f, 0.06f, 0.6f}, Color{0.7f, 0.1f, 0.1f, 1}, false, {0, 0, 90});
}

// A shipping container with ribs down its long sides.
void container(Scene& s, Object& root, const PropSpec& p) {
    Vec3 sz = p.size;
    made(box(s, root, "Body", {0, sz.y / 2, 0}, sz, p.color), Surface::Metal);
    int ribs = std::max(2, static_cast<int>(sz.z / 0.8f));
    for (int i = 0; i < ribs; i++) {
        float z = -sz.z / 2 + (i + 0.5f) * sz.z / ribs;
        box(s, root, "Rib", {-sz.x / 2 - 0.02f, sz.y / 2, z}, {0.05f, sz.y * 0.94f, 0.12f},
            shade(p.color, 0.75f), false);
        box(s, root, "Rib", {sz.x / 2 + 0.02f, sz.y / 2, z}, {0.05f, sz.y * 0.94f, 0.12f},
            shade(p.color, 0.75f), false);
    }
}

// A road barrier: a striped bar on two posts.
void barricade(Scene& s, Object& root, const PropSpec& p) {
    Vec3 sz = p.size;
    box(s, root, "Board", {0, sz.y * 0.7f, 0}, {sz.x, sz.y * 0.35f, sz.z}, p.color);
    int stripes = std::max(2, static_cast<int>(sz.x / 0.5f));
    for (int i = 0; i < stripes; i += 2) {
        float x = -sz.x / 2 + (i + 0.5f) * sz.x / stripes;
        box(s, root, "Stripe", {x, sz.y * 0.7f, -sz.z / 2 - 0.01f}, {sz.x / stripes, sz.y * 0.35f, 0.02f},
            Color{0.95f, 0.95f, 0.95f, 1}, false);
    }
    box(s, root, "PostLeft", {-sz.x * 0.4f, sz.y * 0.35f, 0}, {0.1f, sz.y * 0.7f, 0.1f}, kMetal);
    box(s, root, "PostRight", {sz.x * 0.4f, sz.y * 0.35f, 0}, {0.1f, sz.y * 0.7f, 0.1f}, kMetal);
}

// A road: dark asphalt a few centimetres high with dashes down the middle (along z).
// Kerbs, edge lines and a manhole every few dozen metres are decoration only:
// people cross the kerb as if it were not there, and no shot stops on it.
void street(Scene& s, Object& root, const PropSpec& p) {
    Vec3 sz = p.size;
    made(box(s, root, "Asphalt", {0, sz.y / 2, 0}, sz, p.color), Surface::Asphalt);
    const Color paint{0.9f, 0.9f, 0.8f, 1};
    int dashes = static_cast<int>(sz.z / 6);
    for (int i = 0; i < dashes; i++) {
        float z = -sz.z / 2 + (i + 0.5f) * sz.z / dashes;
        box(s, root, "Dash", {0, sz.y + 0.005f, z}, {0.15f, 0.01f, 2.5f}, paint, false);
    }
    if (sz.x < 4) return;  // a lane, not a road
    for (float side : {-1.f, 1.f}) {
        trim(s, root, "Kerb", {side * (sz.x / 2 - 0.12f), sz.y + 0.06f, 0}, {0.24f, 0.12f, sz.z},
             Color{0.62f, 0.62f, 0.6f, 1}, Surface::Concrete);
        trim(s, root, "EdgeLine", {side * (sz.x / 2 - 0.5f), sz.y + 0.005f, 0}, {0.12f, 0.01f, sz.z}, paint,
             Surface::Plain);
    }
    int manholes = static_cast<int>(sz.z / 30);
    for (int i = 0; i < manholes; i++) {
        float z = -sz.z / 2 + (i + 0.5f) * sz.z / manholes;
        Object& lid =
            part(s, root, "Manhole", MeshRenderer::Shape::Cylinder, {sz.x * 0.22f, sz.y + 0.006f, z},
                 {0.7f, 0.012f, 0.7f}, Color{0.2f, 0.2f, 0.21f, 1}, false);
        made(lid, Surface::Metal).get<MeshRenderer>()->castShadows = false;
    }
}

// A tree's crown: the hit volume stays the prop's cylinder (unseen), and what
// the eye sees is a cluster of leafy balls around it.
void crown(Scene& s, Object& root, const PropSpec& p) {
    Vec3 sz = p.size;
    Object& volume =
        part(s, root, "Crown", MeshRenderer::Shape::Cylinder, {0, sz.y / 2, 0}, sz, p.color, true);
    volume.get<MeshRenderer>()->setEnabled(false);
    const Vec3 clumps[] = {{0, 0.55f, 0},       {0.28f, 0.42f, 0.1f},   {-0.26f, 0.45f, -0.12f},
                           {0.05f, 0.4f, 0.3f}, {-0.08f, 0.46f, -0.3f}, {0.02f, 0.78f, 0.02f}};
    const float sizes[] = {0.95f, 0.62f, 0.66f, 0.6f, 0.58f, 0.55f};
    for (int i = 0; i < 6; i++) {
        Color c = shade(p.color, 0.85f + 0.08f * static_cast<float>(i % 3));
        made(part(s, root, "Leaves", MeshRenderer::Shape::Sphere, clumps[i] * sz, Vec3(sizes[i]) * sz, c,
                  false),
             Surface::Leaves);
    }
}

// The ground: a slab whose top is at y (the collider lets the navigation mesh and the aim ray see it).
// Grey grounds are paved squares, coloured ones bare earth and grass.
void ground(Scene& s, Object& root, const PropSpec& p) {
    float hi = std::max({p.color.r, p.color.g, p.color.b}), lo = std::min({p.color.r, p.color.g, p.color.b});
    made(box(s, root, "Ground", {0, -0.25f, 0}, {p.size.x, 0.5f, p.size.z}, p.color),
         hi - lo < 0.08f ? Surface::Paving : Surface::Concrete);
}

}  // namespace

void applyWeather(Scene& s, Weather weather) {
    struct Look {
        Vec3 sunEuler;
        Color sun;
        float intensity;
        Color zenith, horizon, ambient, fog;
        float fogDensity, clouds;
    };
    // Morning: a low warm sun through a thick haze. Noon: high and clear.
    // Overcast: a dim sun, grey sky, soft light all round. Dusk: a low orange
    // sun from the other side under a darkening sky; the low sun leaves most of
    // the street in the buildings' shade, so the glow of the sky lights it well
    // enough to tell a guard from the asphalt through the scope.
    static const Look kLooks[] = {
        {{20, -65, 0},
         {1, 0.86f, 0.68f, 1},
         1.0f,
         {0.46f, 0.6f, 0.82f, 1},
         {0.93f, 0.86f, 0.76f, 1},
         {0.44f, 0.43f, 0.45f, 1},
         {0.88f, 0.84f, 0.78f, 1},
         0.0075f,
         0.2f},
        {{58, -30, 0},
         {1, 0.97f, 0.9f, 1},
         1.0f,
         {0.3f, 0.5f, 0.86f, 1},
         {0.78f, 0.85f, 0.93f, 1},
         {0.42f, 0.45f, 0.5f, 1},
         {0.74f, 0.8f, 0.88f, 1},
         0.004f,
         0.3f},
        {{55, -30, 0},
         {0.8f, 0.82f, 0.85f, 1},
         0.55f,
         {0.56f, 0.59f, 0.63f, 1},
         {0.74f, 0.76f, 0.78f, 1},
         {0.6f, 0.62f, 0.65f, 1},
         {0.72f, 0.74f, 0.76f, 1},
         0.006f,
         0.85f},
        {{16, 35, 0},
         {1, 0.66f, 0.42f, 1},
         1.15f,
         {0.2f, 0.25f, 0.48f, 1},
         {0.96f, 0.62f, 0.42f, 1},
         {0.8f, 0.72f, 0.76f, 1},
         {0.66f, 0.55f, 0.52f, 1},
         0.005f,
         0.4f},
    };
    const Look& look = kLooks[static_cast<int>(weather)];
    auto& env = s.system<engine::Environment>();
    env.skyZenith = look.zenith;
    env.skyHorizon = look.horizon;
    env.ambient = look.ambient;
    env.fogColor = look.fog;
    env.fogDensity = look.fogDensity;
    env.clouds = look.clouds;
    if (Object* sun = s.find("Sun")) {
        sun->transform().setEulerAngles(look.sunEuler);
        if (auto* light = sun->get<engine::Light>()) {
            light->color = look.sun;
            light->intensity = look.intensity;
        }
    }
}

// --- the set's layout ----------------------------------------------------------------------------

SetLayout setLayout(const MissionSpec& m) {
    SetLayout l;
    for (const PropSpec& p : m.props)
        if (p.kind == "street")
            l.streets.push_back(p);
        else if (p.kind == "house" || p.kind == "box")
            l.blocks.push_back(p);
    l.post = m.player.position;
    return l;
}

namespace {

// The world point of the street's strip nearest to `point` (on the ground).
Vec3 nearestOn(const PropSpec& street, Vec3 point) {
    const float yaw = street.yaw * engine::kDeg2Rad, c = std::cos(yaw), sn = std::sin(yaw);
    Vec3 d = point - street.position;
    // Into the street's own space (x across, z along), clamp to the strip, and back.
    float x = d.x * c - d.z * sn, z = d.x * sn + d.z * c;
    x = std::clamp(x, -street.size.x / 2, street.size.x / 2);
    z = std::clamp(z, -street.size.z / 2, street.size.z / 2);
    return street.position + Vec3(x * c + z * sn, 0, -x * sn + z * c);
}

}  // namespace

Vec3 facadeSide(const PropSpec& house, const SetLayout& layout) {
    Vec3 centre = house.position;
    Vec3 toward = layout.post - centre;
    float best = 1e9f;
    for (const PropSpec& st : layout.streets) {
        Vec3 n = nearestOn(st, centre);
        float d = glm::length(Vec3(n.x - centre.x, 0, n.z - centre.z));
        if (d < best) {
            best = d;
            toward = n - centre;
        }
    }
    // Into the block's own space; the side is the one the street lies off.
    const float yaw = house.yaw * engine::kDeg2Rad, c = std::cos(yaw), sn = std::sin(yaw);
    float x = toward.x * c - toward.z * sn, z = toward.x * sn + toward.z * c;
    if (std::abs(x) < 1e-3f && std::abs(z) < 1e-3f) return {0, 0, -1};
    if (std::abs(x) > std::abs(z)) return {x > 0 ? 1.f : -1.f, 0, 0};
    return {0, 0, z > 0 ? 1.f : -1.f};
}

HouseFront houseFront(const PropSpec& house) {
    const int pick = static_cast<int>(std::abs(house.position.x * 7 + house.position.z * 13));
    if (house.size.y >= 6 && pick % 2 == 0) return HouseFront::Shop;
    const int floors = std::max(1, static_cast<int>(house.size.y / 3));
    if (floors > 1 && pick % 3 == 0) return HouseFront::Balconies;
    return HouseFront::Plain;
}

void buildSet(Scene& s, const MissionSpec& m, Object& level) {
    const SetLayout layout = setLayout(m);
    for (const PropSpec& p : m.props) buildProp(s, p, level, layout);
    dressSet(s, m, level);
}

void buildCarBody(Scene& s, Object& car, Color paint, Vec3 size) {
    Vec3 k = size / Vec3(1.8f, 1.5f, 4.2f);  // scale from the standard car
    box(s, car, "Body", Vec3(0, 0.55f, 0) * k, Vec3(1.8f, 0.7f, 4.2f) * k, paint);
    box(s, car, "Cabin", Vec3(0, 1.15f, -0.2f) * k, Vec3(1.6f, 0.6f, 2.2f) * k, shade(paint, 0.8f));
    box(s, car, "Windscreen", Vec3(0, 1.15f, 0.92f) * k, Vec3(1.5f, 0.5f, 0.04f) * k, kWindow, false);
    for (int i = 0; i < 4; i++) {
        Vec3 at(i % 2 ? 0.85f : -0.85f, 0.35f, i / 2 ? 1.3f : -1.3f);
        part(s, car, "Wheel", MeshRenderer::Shape::Cylinder, at * k, Vec3(0.7f, 0.25f, 0.7f) * k, kTyre,
             false, {0, 0, 90});
    }
}

Object& buildProp(Scene& s, const PropSpec& p, Object& parent, const SetLayout& layout) {
    Object& root = s.create(p.name.empty() ? p.kind : p.name, &parent);
    root.transform().setPosition(p.position);
    root.transform().setEulerAngles({0, p.yaw, 0});
    if (p.kind == "house")
        house(s, root, p, layout);
    else if (p.kind == "roof")
        roof(s, root, p, layout);
    else if (p.kind == "box")
        made(box(s, root, "Box", {0, p.size.y / 2, 0}, p.size, p.color), boxSurface(p));
    else if (p.kind == "boiler")
        boiler(s, root, p);
    else if (p.kind == "cylinder" && isTreeTop(p))
        crown(s, root, p);
    else if (p.kind == "cylinder")
        made(part(s, root, "Cylinder", MeshRenderer::Shape::Cylinder, {0, p.size.y / 2, 0}, p.size, p.color,
                  true),
             named(p, "Barrel") || named(p, "Drum") || named(p, "Pole") || named(p, "Leg") ? Surface::Metal
                                                                                           : Surface::Plain);
    else if (p.kind == "container")
        container(s, root, p);
    else if (p.kind == "barricade")
        barricade(s, root, p);
    else if (p.kind == "car")
        buildCarBody(s, root, p.color, p.size);
    else if (p.kind == "street")
        street(s, root, p);
    else if (p.kind == "ground")
        ground(s, root, p);
    return root;
}

// --- templates -------------------------------------------------------------------------------------

void registerLevelTemplates() {
    if (engine::hasTemplate(kExplosionTemplate)) return;
    engine::registerTemplate(kExplosionTemplate, [](Scene& s) -> Object& {
        Object& o = s.create(kExplosionTemplate);
        auto& fire = o.add<engine::ParticleSystem>();
        fire.loop = false;
        fire.duration = 0.3f;
        fire.startLifetime = {0.6f, 1.1f};
        fire.startSpeed = {5, 11};
        fire.startSize = {1.5f, 3.5f};  // a blast that reads from the post without the scope
        fire.sizeOverLifetime = 2.5f;
        fire.startColor = Color{1, 0.6f, 0.15f, 1};
        fire.endColor = Color{0.2f, 0.2f, 0.2f, 0};
        fire.shape = engine::ParticleSystem::Shape::Sphere;
        fire.radius = 0.8f;
        fire.rateOverTime = 0;
        fire.emit(110);
        auto& flash = part(s, o, "Flash", MeshRenderer::Shape::Sphere, {0, 1.5f, 0}, Vec3(4.5f),
                           Color{1, 0.8f, 0.3f, 1}, false);
        flash.get<MeshRenderer>()->unlit = true;
        auto& boom = o.add<engine::AudioSource>();
        boom.clip = engine::SoundBank::get("explosion");
        boom.playOnAwake = true;
        o.add<game::AutoDestroy>();
        return o;
    });
}

}  // namespace scenes
