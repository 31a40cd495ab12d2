/*
 * Runs particle systems from emission to death. Each frame ParticleWorld::animate calls simulate
 * on its registered systems, which ages the particles already alive before emitting new ones, so a
 * newborn first moves a step later. The rate and emit() both turn fractional amounts into whole
 * counts through takeWhole, each with its own carry, and meet in emitNow, where maxParticles caps
 * them. The random picks of a spawn come from rng_, which awake seeds.
 */
#include "engine/particles/Particles.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;  // m/s², world -Y

Color blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// --- what the game calls ---------------------------------------------------------------------

void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    // The fraction left by scaling is kept for the next call: at a qualityScale of 0.5, emit(1)
    // gives nothing the first time and one particle the second.
    emitNow(takeWhole(emitCarry_, n * std::max(0.f, qualityScale)));
}

void ParticleSystem::play() {
    // A non-looping cycle that has ended while its particles still live is playing but not
    // emitting, so it gets past this test and starts afresh.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

bool ParticleSystem::isPlaying() const {
    return playing_;
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform().transformPoint(p.position);
}

// --- the frame -------------------------------------------------------------------------------------

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    age(dt);
    emitOverTime(dt);
    // Tested after emission, so particles born in the cycle's last step still keep the system
    // playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;  // a one-off cycle is over
}

// Moves every particle on, blends its colour and size, and removes the ones
// whose life is over (swap with the last: the order carries no meaning).
void ParticleSystem::age(float dt) {
    Vec3 g(0, -kGravity * gravityModifier, 0);
    // Local particles are stored in the object's axes, so the world's down has to be turned into
    // them; done each step because the object may rotate.
    if (simulationSpace == Space::Local && gravityModifier != 0) g = transform().inverseTransformDirection(g);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The slot now holds a particle not yet visited this step, so i stays where it is.
            // When the dead one is itself the last, the pop ends the loop.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        // Stays below 1 because expired particles have left above, and spawnOne lets no lifetime
        // of 0 or less in, so the division holds.
        float t = p.age / p.lifetime;
        p.color = blend(p.startColor, endColor, t);
        // With a start size of 2 and sizeOverLifetime 3, the size halfway through life is 2 * (1 +
        // 2 * 0.5) = 4.
        p.size = p.startSize * (1 + (sizeOverLifetime - 1) * t);
        ++i;
    }
}

// The rate's share of this step, counting only the part of the step inside
// the cycle when it does not loop.
void ParticleSystem::emitOverTime(float dt) {
    if (!emitting_) return;
    float inCycle = dt;
    time_ += dt;
    if (!loop) {
        // With a duration of 5, a step of 0.3 from 4.9 reaches 5.2, overruns by 0.2 and emits for
        // 0.1 seconds only.
        inCycle = std::max(0.f, dt - std::max(0.f, time_ - duration));
        if (time_ >= duration) {
            time_ = duration;
            emitting_ = false;
        }
    } else if (duration > 0) {
        // Keeps the overshoot, so cycles don't drift. The check above keeps fmod from dividing by
        // zero, which would turn time_ into NaN.
        time_ = std::fmod(time_, duration);
    }
    // Still reached when the cycle ended just above, so its last slice is emitted. At 10 a second
    // and steps of 0.016, each adds 0.16 and the first particle comes on the seventh.
    emitNow(takeWhole(rateCarry_, std::max(0.f, rateOverTime) * std::max(0.f, qualityScale) * inCycle));
}

// Adds to the carry, takes out its whole part and leaves a fraction from 0 up to 1 for next time.
int ParticleSystem::takeWhole(float& carry, float amount) {
    carry += amount;
    float whole = std::floor(carry);
    carry -= whole;
    return static_cast<int>(whole);
}

// --- emission --------------------------------------------------------------------------------------

void ParticleSystem::emitNow(int n) {
    // Goes no lower than zero when maxParticles was reduced below the number alive. What doesn't
    // fit has already left the carry, so it is not made up later.
    int room = std::max(0, maxParticles - particleCount());
    n = std::min(n, room);
    if (n <= 0) return;
    particles_.reserve(std::min<size_t>(maxParticles, particles_.size() + n));
    for (int i = 0; i < n; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    Vec3 pos, dir;
    shapePoint(pos, dir);
    Particle p;
    p.lifetime = pick(startLifetime);
    if (p.lifetime <= 0) return;
    float speed = pick(startSpeed);
    p.startSize = p.size = pick(startSize);
    p.startColor = p.color = startColor;
    if (simulationSpace == Space::World) {
        // The object's pose is applied once, at birth; moving the object later leaves world-space
        // particles where they are.
        p.position = transform().transformPoint(pos);
        p.velocity = transform().transformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// A start point and unit direction in the object's own space. Cone: on the
// base disc, tilted away from +Z the more the farther out (the rim leaves at
// `angle`). Sphere: anywhere inside, heading outward.
void ParticleSystem::shapePoint(Vec3& position, Vec3& direction) {
    constexpr float kTwoPi = 6.28318530718f;
    if (shape == Shape::Cone) {
        // The square root spreads points evenly over the disc, as area grows with the square of
        // the radius: a draw of 0.25 gives half the radius, which encloses a quarter of the area.
        float s = std::sqrt(random01());
        float phi = kTwoPi * random01();
        float tilt = std::clamp(angle, 0.f, 90.f) * kDeg2Rad * s;
        float r = std::max(0.f, radius) * s;
        position = Vec3(r * std::cos(phi), r * std::sin(phi), 0);
        direction = Vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        return;
    }
    // An even height together with an even angle around the axis gives directions spread evenly
    // over the sphere.
    float z = 2 * random01() - 1;
    float phi = kTwoPi * random01();
    float ring = std::sqrt(std::max(0.f, 1 - z * z));
    direction = Vec3(ring * std::cos(phi), ring * std::sin(phi), z);
    // The cube root does the same for volume: a draw of 0.125 lands at half the radius.
    position = direction * (std::max(0.f, radius) * std::cbrt(random01()));
}

// A xorshift step; the state must never be zero, or it would stay zero. The top 24 bits fit a
// float exactly, so the result runs from 0 to just under 1.
float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.f / 16777216.f);
}

// --- lifecycle ----------------------------------------------------------------------------------

void ParticleSystem::awake() {
    // One draw from the game's source, scrambled so that nearby seeds give
    // unrelated streams (xorshift's first outputs follow its seed closely).
    uint32_t x = seed ? seed : static_cast<uint32_t>(Random::range(1, INT_MAX));
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    x ^= x >> 16;
    rng_ = x ? x : 1;
}

void ParticleSystem::onEnable() {
    scene().system<ParticleWorld>().add(this);
    // Disabling leaves the playing state alone, so a system that was emitting carries on mid-cycle
    // here instead of restarting.
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    if (auto* w = scene().findSystem<ParticleWorld>()) w->remove(this);
}

void ParticleSystem::reflect(Members& m) {
    m.field("duration", duration);
    m.field("loop", loop);
    m.field("playOnAwake", playOnAwake);
    m.field("rateOverTime", rateOverTime);
    m.field("gravityModifier", gravityModifier);
    m.field("sizeOverLifetime", sizeOverLifetime);
    m.field("startColor", startColor);
    m.field("endColor", endColor);
    m.field("maxParticles", maxParticles);
    m.field("sprite", sprite);
    m.field("angle", angle);
    m.field("radius", radius);
    m.op("Play", [this] { play(); });
    m.op("Stop", [this] { stop(); });
    m.op("Clear", [this] { clear(); });
    m.opWithArg("Emit", [this](const std::string& n) {
        int count = 0;
        auto [end, err] = std::from_chars(n.data(), n.data() + n.size(), count);
        // The whole text must be a number in int range; "12x", an empty argument or an overflow
        // emits nothing.
        if (err == std::errc() && end == n.data() + n.size()) emit(count);
    });
}

// --- ParticleWorld ------------------------------------------------------------------------------

void ParticleWorld::animate(float dt, float) {
    if (dt <= 0) return;
    // Nothing called from simulate may add or remove a system, since that would invalidate this
    // loop.
    for (ParticleSystem* s : systems_) s->simulate(dt);
}

void ParticleWorld::add(ParticleSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void ParticleWorld::remove(ParticleSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

}  // namespace engine
