#include "game/misc/ImpactEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "game/misc/FadeOut.h"

namespace game::impact {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec3;

namespace {

// Every effect's particles get a seed of their own from this counter.
uint32_t nextSeed() {
    static uint32_t n = 0x9e3779b9u;
    n = n * 1664525u + 1013904223u;
    return n | 1u;
}

bool personTag(const std::string& tag) {
    return tag == "head" || tag == "body" || tag == "pedestrian";
}

Color lighter(Color c, float f) {
    return Color{c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// A one-off burst along `dir` that removes itself once its particles are gone.
engine::ParticleSystem& burst(Scene& s, const char* name, Vec3 at, Vec3 dir, float life, float fade) {
    Object& o = s.create(name);
    o.transform().setPosition(at);
    if (glm::length(dir) > 1e-4f) o.transform().setRotation(engine::lookRotation(glm::normalize(dir)));
    auto& p = o.add<engine::ParticleSystem>();
    p.seed = nextSeed();
    p.loop = false;
    p.duration = 0.05f;
    p.simulationSpace = engine::ParticleSystem::Space::World;
    p.shape = engine::ParticleSystem::Shape::Cone;
    p.radius = 0.03f;
    p.playOnAwake = true;
    auto& f = o.add<FadeOut>();
    f.lifetime = life;
    f.fade = fade;
    return p;
}

void rate(engine::ParticleSystem& p, int count) {
    p.rateOverTime = static_cast<float>(count) / p.duration;
}

// A flat mark lying on the surface, a little off it so it never fights the
// surface for the pixel. Struck at a grazing angle (the street seen from a
// roof), it is stretched along the line of fire by as much as the surface
// foreshortens it, so that from the rifle it reads as round as a hole in a
// wall faced square on.
void mark(Scene& s, const char* sprite, Vec3 point, Vec3 normal, Vec3 shotDir, float size, Color color,
          float life) {
    Object& o = s.create("ShotMark");
    o.transform().setPosition(point + normal * 0.02f);
    Vec3 dir = glm::length(shotDir) > 1e-4f ? glm::normalize(shotDir) : -normal;
    Vec3 along = dir - normal * glm::dot(dir, normal);
    float facing = std::abs(glm::dot(dir, normal));
    Vec3 up = glm::length(along) > 1e-3f ? glm::normalize(along)
                                         : (std::abs(normal.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    o.transform().setRotation(engine::lookRotation(-normal, up));
    auto& sp = o.add<engine::SpriteRenderer>();
    sp.sprite = sprite;
    sp.color = color;
    sp.size = engine::Vec2(size, size / std::clamp(facing, 0.25f, 1.f));
    sp.faceCamera = false;
    auto& f = o.add<FadeOut>();
    f.lifetime = life;
    f.fade = std::min(3.f, life);
}

// Effects are put together inside a build, so that each particle system
// wakes with its seed and its settings in place; the sounds that come late
// are scheduled once their sources are awake.
struct Build {
    explicit Build(Scene& s) : scene(s) { scene.beginBuild(); }
    ~Build() {
        scene.endBuild();
        for (auto& [source, delay] : late)
            if (source) source->playScheduled(engine::Audio::dspTime() + delay);
    }
    Scene& scene;
    std::vector<std::pair<engine::Ref<engine::AudioSource>, double>> late;
};

// Placed at the impact and heard from the post: full up to 60 m, a third of
// that at 200 m; it starts when the sound would have come back that far.
void sound(Build& build, Object& o, const char* clip, float seenFrom) {
    auto& a = o.add<engine::AudioSource>();
    a.clip = engine::SoundBank::get(clip);
    a.spatialBlend = 1;
    a.minDistance = 60;
    if (seenFrom <= 0)
        a.playOnAwake = true;
    else
        build.late.emplace_back(&a, seenFrom / kSoundSpeed);
}

}  // namespace

bool metalName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* k : {"car", "container", "boiler", "tank", "barrel", "lamp", "pole", "pipe", "valve",
                          "tower", "rail", "truck", "van", "sign", "metal", "rib", "gate"})
        if (n.find(k) != std::string::npos) return true;
    return false;
}

Surface surfaceOf(const Object& hit, Vec3 normal) {
    if (personTag(hit.tag)) return Surface::Flesh;
    const engine::Transform* t = &hit.transform();
    for (int i = 0; i < 3 && t; ++i, t = t->parent())
        if (metalName(t->object().name)) return Surface::Metal;
    return normal.y > 0.7f ? Surface::Ground : Surface::Wall;
}

bool sceneryAlong(Scene& s, Vec3 from, Vec3 dir, float range, Vec3& point, Vec3& normal, Object** object) {
    auto& world = s.system<engine::PhysicsWorld>();
    for (const engine::RaycastHit& h : world.raycastAll(from, dir, range)) {
        if (!h.object || personTag(h.object->tag)) continue;
        point = h.point;
        normal = h.normal;
        if (object) *object = h.object;
        return true;
    }
    return false;
}

float swellFor(float seenFrom) {
    return std::clamp(seenFrom / kNearSight, 1.f, kMaxSwell);
}

void spawn(Scene& s, Vec3 point, Vec3 normal, Vec3 shotDir, Surface surface, Color tint, float seenFrom) {
    Build build(s);
    const float swell = swellFor(seenFrom);
    auto grown = [swell](float lo, float hi) { return engine::MinMax(lo * swell, hi * swell); };
    Vec3 back = glm::length(normal) > 1e-4f ? normal : -shotDir;
    switch (surface) {
        case Surface::Flesh: {
            // Most of the spray goes on with the bullet; a little comes back.
            auto& out = burst(s, "BloodSpray", point, shotDir, 1.2f, 0.4f);
            rate(out, 40);
            out.sprite = "blood";
            out.angle = 18;
            out.startSpeed = engine::MinMax(2.5f, 6);
            out.startLifetime = engine::MinMax(0.35f, 0.8f);
            out.startSize = grown(0.05f, 0.14f);
            out.sizeOverLifetime = 1.6f;
            out.gravityModifier = 1;
            out.startColor = Color{0.55f, 0.02f, 0.02f, 0.95f};
            out.endColor = Color{0.3f, 0.0f, 0.0f, 0.0f};
            auto& mist = burst(s, "BloodMist", point, -shotDir, 1.0f, 0.5f);
            rate(mist, 10);
            mist.angle = 50;
            mist.startSpeed = engine::MinMax(0.3f, 1.2f);
            mist.startLifetime = engine::MinMax(0.4f, 0.8f);
            mist.startSize = grown(0.15f, 0.3f);
            mist.sizeOverLifetime = 2.5f;
            mist.startColor = Color{0.6f, 0.05f, 0.05f, 0.6f};
            mist.endColor = Color{0.4f, 0.02f, 0.02f, 0.0f};
            stainBehind(s, point, shotDir);
            break;
        }
        case Surface::Metal: {
            // The scope is down a quarter of a second after the shot: the
            // sparks still fall and glow when the player looks from the post.
            auto& sparks = burst(s, "Sparks", point, glm::reflect(shotDir, back) + back, 1.2f, 0.4f);
            rate(sparks, 32);
            sparks.sprite = "spark";
            sparks.angle = 55;
            sparks.startSpeed = engine::MinMax(3, 9);
            sparks.startLifetime = engine::MinMax(0.3f, 0.8f);
            sparks.startSize = grown(0.03f, 0.06f);
            sparks.sizeOverLifetime = 0.5f;
            sparks.gravityModifier = 1.2f;
            sparks.startColor = Color{1, 0.85f, 0.45f, 1};
            sparks.endColor = Color{1, 0.35f, 0.05f, 0};
            sound(build, sparks.object(), "ricochet", seenFrom);
            // The glint where the bullet struck: a hot star or two that hangs
            // on the spot, so from the post the hit twinkles where the thin
            // sparks are only specks.
            auto& glint = burst(s, "Glint", point + back * 0.05f, back, 1.0f, 0.4f);
            rate(glint, 3);
            glint.sprite = "flash";
            glint.angle = 10;
            glint.startSpeed = engine::MinMax(0, 0.1f);
            glint.startLifetime = engine::MinMax(0.45f, 0.75f);
            glint.startSize = grown(0.3f, 0.45f);
            glint.sizeOverLifetime = 0.8f;
            glint.startColor = Color{1, 0.8f, 0.4f, 1};
            glint.endColor = Color{1, 0.5f, 0.12f, 0};
            auto& puff = burst(s, "MetalPuff", point, back, 1.4f, 0.6f);
            rate(puff, 7);
            puff.startSpeed = engine::MinMax(0.2f, 0.6f);
            puff.startLifetime = engine::MinMax(0.6f, 1.2f);
            puff.startSize = grown(0.1f, 0.2f);
            puff.sizeOverLifetime = 3;
            puff.startColor = Color{0.75f, 0.75f, 0.72f, 0.65f};
            puff.endColor = Color{0.7f, 0.7f, 0.7f, 0};
            // The paint chipped back to bare, bright steel round the hole: big
            // enough to find again through the scope at the range of a street.
            mark(s, "hole", point, normal, shotDir, 0.35f, Color{0.95f, 0.95f, 0.92f, 1}, kHoleTime);
            break;
        }
        case Surface::Ground:
        case Surface::Wall: {
            // Dust in the colour of what was hit, paler, thrown back out of the
            // hole; a denser cloud at its heart that shows at once and hangs,
            // and the chips that fall.
            Color dust = lighter(tint, 0.5f), heart = lighter(tint, 0.65f);
            auto& cloud = burst(s, "DustCloud", point + back * 0.1f, back, 3.5f, 1.5f);
            rate(cloud, 4);
            cloud.sprite = "dust";
            cloud.angle = 20;
            cloud.startSpeed = engine::MinMax(0.3f, 0.9f);
            cloud.startLifetime = engine::MinMax(1.6f, 3);
            cloud.startSize = grown(0.35f, 0.6f);
            cloud.sizeOverLifetime = 2.5f;
            cloud.gravityModifier = 0.02f;
            cloud.startColor = Color{heart.r, heart.g, heart.b, 1};
            cloud.endColor = Color{heart.r, heart.g, heart.b, 0};
            auto& puff = burst(s, "Dust", point, back, 3.5f, 1.5f);
            rate(puff, 16);
            puff.sprite = "dust";
            puff.angle = 30;
            puff.startSpeed = engine::MinMax(0.8f, 3.5f * std::sqrt(swell));  // wider, not a geyser
            puff.startLifetime = engine::MinMax(1.2f, 2.8f);                  // it hangs in the air a while
            puff.startSize = grown(0.15f, 0.35f);
            puff.sizeOverLifetime = 4;
            puff.gravityModifier = 0.05f;
            puff.startColor = Color{dust.r, dust.g, dust.b, 0.85f};
            puff.endColor = Color{dust.r, dust.g, dust.b, 0};
            auto& chips = burst(s, "Chips", point, back, 1.2f, 0.3f);
            rate(chips, 14);
            chips.sprite = "square";
            chips.angle = 45;
            chips.startSpeed = engine::MinMax(2, 5);
            chips.startLifetime = engine::MinMax(0.4f, 0.9f);
            chips.startSize = engine::MinMax(0.02f, 0.05f);
            chips.gravityModifier = 1;
            chips.startColor = lighter(tint, 0.1f);
            chips.endColor = Color{tint.r, tint.g, tint.b, 0.6f};
            sound(build, puff.object(), "impact", seenFrom);
            mark(s, "hole", point, normal, shotDir, 0.6f, lighter(tint, 0.45f), kHoleTime);
            break;
        }
    }
}

void stainBehind(Scene& s, Vec3 point, Vec3 shotDir) {
    if (glm::length(shotDir) < 1e-4f) return;
    Vec3 dir = glm::normalize(shotDir);
    Vec3 at, normal;
    // The spray reaches a wall behind within a few metres, else it falls to the ground below.
    if (sceneryAlong(s, point, dir, 4, at, normal) ||
        sceneryAlong(s, point + dir * 0.8f, Vec3(0, -1, 0), 3, at, normal))
        mark(s, "blood", at, normal, dir, 0.8f, Color{0.42f, 0.02f, 0.02f, 0.95f}, kStainTime);
}

void muzzleSmoke(Scene& s, Vec3 at, Vec3 dir, int layer) {
    Build build(s);
    auto& smoke = burst(s, "MuzzleSmoke", at, dir, 2.0f, 1.2f);
    smoke.object().layer = layer;
    rate(smoke, 8);
    smoke.angle = 12;
    smoke.startSpeed = engine::MinMax(0.4f, 1.4f);
    smoke.startLifetime = engine::MinMax(0.8f, 1.6f);
    smoke.startSize = engine::MinMax(0.05f, 0.12f);
    smoke.sizeOverLifetime = 6;
    smoke.gravityModifier = -0.02f;  // warm: it rises
    smoke.startColor = Color{0.8f, 0.8f, 0.78f, 0.35f};
    smoke.endColor = Color{0.75f, 0.75f, 0.75f, 0};
}

void trace(Scene& s, Vec3 from, Vec3 to) {
    Object& o = s.create("ShotTrace");
    auto& line = o.add<engine::LineRenderer>();
    // The ribbon fades toward its first point: faint near the rifle (never a
    // bar across the lens) and brightest where the bullet struck. Its points
    // crowd toward the rifle, where a metre spans most of the picture, so the
    // fade runs evenly along the line as the shooter sees it.
    line.points.clear();
    for (int i = 0; i < kTracePoints; ++i) {
        float t = static_cast<float>(i) / (kTracePoints - 1);
        line.points.push_back(from + (to - from) * (t * t * t));
    }
    line.width = 0.06f;
    line.color = Color{1, 0.96f, 0.85f, 0.5f};
    auto& f = o.add<FadeOut>();
    f.lifetime = 0.9f;
    f.fade = 0.6f;
}

}  // namespace game::impact
