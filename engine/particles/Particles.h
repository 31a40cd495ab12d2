#pragma once
// Particle effects: smoke, blood, sparks, dust. A ParticleSystem on a scene
// object emits particles from a cone or a sphere, moves them under gravity in
// scaled time, and fades their colour and size over their life; the renderer
// draws `particles()`. Nothing moves while the time scale is 0.
//
// Ticking: the scene service ParticleWorld advances every enabled system of
// its scene in `animate` (after the frame's sequences, see Scene.h), with the
// frame's scaled time. Systems register themselves when enabled.
//
// Randomness: each system draws from a generator of its own, seeded from the
// game's random source (engine/core/Random.h) once when it is created, so a
// run with the same seed repeats exactly, and the number of particles (which
// the quality level scales) never shifts the game's own random draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

struct Particle {
    Vec3 position{0};    // in the system's simulation space (see simulationSpace)
    Vec3 velocity{0};    // units a second, same space
    Color color;         // now (start colour blended toward the end colour over its life)
    float size = 1;      // now, world units across
    float age = 0;       // seconds of scaled time since emission
    float lifetime = 1;  // seconds; removed when age reaches it
    // As emitted, for the blends above.
    Color startColor;
    float startSize = 1;
};

// A constant or a random pick between two constants at each emission.
struct MinMax {
    float min = 0, max = 0;
    MinMax(float v = 0) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public Component {
    SNIPER_COMPONENT(ParticleSystem)
public:
    enum class Shape { Cone, Sphere };
    enum class Space { Local, World };

    // --- main -------------------------------------------------------------------------
    float duration = 5;          // seconds of one emission cycle
    bool loop = true;            // start a new cycle when one ends; otherwise stop emitting
    bool playOnAwake = false;    // play whenever the system is enabled
    MinMax startLifetime = 5;    // seconds
    MinMax startSpeed = 5;       // units a second, along the shape's direction
    MinMax startSize = 1;        // world units
    float sizeOverLifetime = 1;  // size at the end of life, as a factor of the start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};            // colour at the end of life (alpha 0: fades out)
    float gravityModifier = 0;             // multiples of 9.81 m/s² pulling down (world -Y)
    Space simulationSpace = Space::Local;  // Local: particles move with the object
    int maxParticles = 1000;               // alive at once; further emissions are dropped
    // How each particle is drawn, by sprite name (see the renderer's effect
    // shapes): empty or "smoke" soft discs, "spark" bright streaks along the
    // particle's flight, "blood" droplets.
    std::string sprite;
    // Nonzero: the system's own random stream starts here and the game's
    // random source is left alone, so a purely visual effect spawned in play
    // never shifts the draws that rules depend on. Zero: one draw from it.
    uint32_t seed = 0;

    // --- emission and shape ---------------------------------------------------------------
    float rateOverTime = 10;  // particles a second while playing
    Shape shape = Shape::Cone;
    float angle = 25;  // Cone: half-angle in degrees about the object's +Z
    float radius = 1;  // Cone: base radius; Sphere: radius (units)

    // Multiplies every emission count (rate and emit()); the renderer sets it
    // from the quality level. 1 = as designed.
    static inline float qualityScale = 1;

    // Emits `n` particles at once (times qualityScale), playing or not.
    void emit(int n);
    // Starts a cycle of emission (from the start when stopped; no change when playing).
    void play();
    // Stops emitting; the particles alive live out their lives.
    void stop();
    // Removes every particle.
    void clear();
    // From play() until stop(), or until a non-looping cycle has ended and its
    // last particle has died.
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    // Emitting or with particles alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in the world, whatever the simulation space.
    Vec3 worldPosition(const Particle& p) const;
    // Seconds into the current emission cycle.
    float time() const { return time_; }

    // Advances by `dt` seconds of scaled time (ParticleWorld calls it).
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void reflect(Members& m) override;

private:
    float random01();
    float pick(const MinMax& r) { return r.min + (r.max - r.min) * random01(); }
    void emitNow(int n);
    void spawnOne();
    void shapePoint(Vec3& position, Vec3& direction);
    void age(float dt);
    void emitOverTime(float dt);
    int takeWhole(float& carry, float amount);

    std::vector<Particle> particles_;
    uint32_t rng_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;  // fractions of particles owed to the rate
    float emitCarry_ = 0;  // fractions owed to emit() under qualityScale
};

// Advances the particle systems of one scene, once a frame.
class ParticleWorld : public SceneSystem {
public:
    explicit ParticleWorld(Scene&) {}
    void animate(float dt, float realDt) override;
    void add(ParticleSystem* s);
    void remove(ParticleSystem* s);
    int systemCount() const { return static_cast<int>(systems_.size()); }

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
