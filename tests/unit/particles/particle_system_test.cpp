// Particle systems stepped by the runtime in scaled time: emission counts,
// lifetimes, rate over time, cycles, stopping, time scale 0, quality scale,
// gravity and fades, shapes, simulation space and repeatability.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Whole multiples of 1/64 add up without rounding error, so a wait of 0.4375 s is 28 frames and a
// particle's age can be checked right at its limit.
constexpr float kFrame = 1.f / 64;  // exact in binary

// Time, Input, Random and the quality scale are global, so SetUp brings each to a known state
// before the scene is loaded. TearDown puts back the time and quality scales even when a test
// leaves early on a failed ASSERT.
struct ParticleSystemTest : ::testing::Test {
    Runtime rt;
    Scene* scene = nullptr;

    void SetUp() override {
        Time::reset();
        Input::reset();
        Random::seed(1);
        ParticleSystem::qualityScale = 1;
        rt.scenes().addScene(0, "Fx", [](Scene&) {});
        rt.scenes().loadScene(0);
        scene = rt.scenes().active();
    }
    void TearDown() override {
        Time::setTimeScale(1);
        ParticleSystem::qualityScale = 1;
    }
    // A system that emits nothing by itself, with long-lived particles.
    ParticleSystem& system(const char* name = "smoke") {
        auto& ps = scene->create(name).add<ParticleSystem>();
        // With no rate and a life of 100 s, the count changes only through emit(), clear() or what
        // a test sets itself, so exact counts can be expected.
        ps.rateOverTime = 0;
        ps.startLifetime = 100;
        return ps;
    }
    // Runs whole frames of unscaled time, rounded to the nearest: 0.3 s is 19.2 frames, so 19 run
    // and 0.297 s pass. Time::setTimeScale decides how much of that the particles see.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) rt.frame(kFrame);
    }
};

}  // namespace

TEST_F(ParticleSystemTest, EmitAddsExactlyNUpToTheMaximum) {
    auto& ps = system();
    ps.emit(25);
    EXPECT_EQ(ps.particleCount(), 25);
    EXPECT_FALSE(ps.isPlaying()) << "emitting by hand does not play";
    // Zero and negative counts are accepted and change nothing.
    ps.emit(0);
    ps.emit(-3);
    EXPECT_EQ(ps.particleCount(), 25);
    ps.maxParticles = 30;
    // Only 5 of these 10 fit under the limit of 30; the surplus is dropped and the older particles
    // stay.
    ps.emit(10);
    EXPECT_EQ(ps.particleCount(), 30);
    seconds(0.5f);
    EXPECT_EQ(ps.particleCount(), 30) << "stopped systems still move their particles on";
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeAndNoLonger) {
    auto& ps = system();
    ps.startLifetime = 1;
    ps.emit(10);
    seconds(0.5f);
    // A pair is a range from which a lifetime is picked. The new setting applies to later
    // particles only: the first ten keep the 1 s they were emitted with.
    ps.startLifetime = {1.0f, 1.5f};
    ps.emit(10);
    seconds(0.25f);
    EXPECT_EQ(ps.particleCount(), 20) << "at 0.75 s every one is younger than its lifetime";
    seconds(0.4375f);
    EXPECT_EQ(ps.particleCount(), 10) << "at 1.1875 s: the first ten have gone, the rest are 0.6875 s old";
    for (const Particle& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
    seconds(0.875f);
    EXPECT_EQ(ps.particleCount(), 0) << "all gone: the last had at most 1.5 s and are 1.5625 s old";
    ps.startLifetime = 0;
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 0) << "no life, no particle";
}

TEST_F(ParticleSystemTest, RateOverTimeGivesRateTimesSeconds) {
    // With particles living 100 s, the count at the end is the number emitted: rate * seconds *
    // quality, where a system that does not loop counts no more seconds than its duration.
    struct Case {
        float rate, seconds, quality;
        bool loop;
        float duration;
        int expected;
    };
    const Case cases[] = {
        {20, 2, 1, true, 5, 40},     // steady
        {20, 2, 1, true, 0.5f, 40},  // cycles repeat without a gap
        {20, 3, 1, false, 1, 20},    // one cycle of 1 s, then nothing
        {20, 2, 0.5f, true, 5, 20},  // low quality halves it
        {7, 1, 1, true, 5, 7},       // fractions carry from frame to frame
        {0, 2, 1, true, 5, 0},
    };
    for (const Case& c : cases) {
        // A fresh system for each row, so no particles, part-emitted fraction or cycle position
        // carry over from the row before.
        auto& ps = system();
        ParticleSystem::qualityScale = c.quality;
        ps.rateOverTime = c.rate;
        ps.loop = c.loop;
        ps.duration = c.duration;
        ps.play();
        seconds(c.seconds);
        // One particle of slack, because the last fraction may fall on either side of the final
        // frame.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << "rate " << c.rate << " for " << c.seconds << " s";
        scene->destroy(&ps.object());
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndOneCycleEndsPlaying) {
    auto& ps = system();
    ps.rateOverTime = 64;
    ps.play();
    seconds(0.25f);
    // At 64 a second and 64 frames a second this is about one particle a frame, so around 16. The
    // count is read rather than fixed because only its staying the same matters.
    int n = ps.particleCount();
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    seconds(0.5f);
    EXPECT_EQ(ps.particleCount(), n) << "the living live on, no new ones";

    // Emission ends at 0.25 s and the last particle lives 0.5 s more, so the system is done by
    // about 0.75 s. The checks fall on either side of that: at 0.5 s and at about 0.8 s.
    auto& once = system("blood");
    once.rateOverTime = 40;
    once.loop = false;
    once.duration = 0.25f;
    once.startLifetime = 0.5f;
    once.play();
    seconds(0.5f);
    EXPECT_TRUE(once.isPlaying()) << "its last particles are still alive";
    EXPECT_FALSE(once.isEmitting());
    seconds(0.3f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(once.isAlive());
}

TEST_F(ParticleSystemTest, NothingMovesOrIsEmittedAtTimeScaleZero) {
    auto& ps = system();
    ps.rateOverTime = 100;
    ps.play();
    // No frame has run since play(), so these five are the only particles and their age is exactly
    // 0.
    ps.emit(5);
    std::vector<Particle> before = ps.particles();
    Time::setTimeScale(0);
    seconds(1);
    // An ASSERT, since the loop below indexes the particles by the old count.
    ASSERT_EQ(ps.particleCount(), 5);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
        EXPECT_EQ(ps.particles()[i].age, 0);
    }
    Time::setTimeScale(0.5f);  // the kill view's half speed
    // 64 frames at half speed are 0.5 s of scaled time: the first five age by 0.5 s and a rate of
    // 100 adds 50 more.
    seconds(1);
    EXPECT_NEAR(ps.particles()[0].age, 0.5f, 1e-5f);
    EXPECT_NEAR(ps.particleCount(), 5 + 50, 1);
}

TEST_F(ParticleSystemTest, GravityPullsAndColourAndSizeBlendOverLife) {
    auto& ps = system();
    // Without a start speed, gravity is the only source of velocity.
    ps.startSpeed = 0;
    ps.startLifetime = 2;
    ps.gravityModifier = 1;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.startSize = 2;
    ps.sizeOverLifetime = 0.5f;
    ps.emit(1);
    // One second is half of the 2 s life, so each blend stands at its midpoint: alpha between 1
    // and 0 is 0.5, and the size factor between 1 and 0.5 is 0.75, which makes 2 into 1.5.
    seconds(1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Moving in frame steps can differ from the exact curve by g * t * dt / 2, here 9.81 / 128 =
    // 0.077, hence the wide tolerance.
    EXPECT_NEAR(p.position.y, -9.81f / 2, 0.1f) << "about g t^2 / 2";
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 1.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, ShapesKeepToTheirBounds) {
    auto& cone = system("cone");
    cone.angle = 30;
    cone.radius = 0.5f;
    cone.startSpeed = 1;
    // No frame runs in this test, so positions and velocities are those given at emission.
    cone.emit(500);
    for (const Particle& p : cone.particles()) {
        // The cone starts from a flat disc in the object's xy plane and opens along +z, with the
        // angle in degrees measured from that axis.
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 0.5f + 1e-5f);
        EXPECT_FLOAT_EQ(p.position.z, 0);
        EXPECT_NEAR(glm::length(p.velocity), 1, 1e-5f);
        EXPECT_LE(angleBetween(p.velocity, Vec3(0, 0, 1)), 30 + 1e-3f);
    }
    auto& ball = system("ball");
    ball.shape = ParticleSystem::Shape::Sphere;
    ball.radius = 2;
    ball.startSpeed = 1;
    ball.emit(500);
    Vec3 mean(0);
    for (const Particle& p : ball.particles()) {
        EXPECT_LE(glm::length(p.position), 2 + 1e-5f);
        mean += p.velocity;
    }
    // Unbiased: the mean of 500 unit vectors lies within ~0.08 of 0 (3 sigma per axis).
    EXPECT_LT(glm::length(mean / 500.f), 0.15f) << "every way outward, no bias";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    auto& local = system("local");
    auto& world = system("world");
    world.simulationSpace = ParticleSystem::Space::World;
    for (auto* ps : {&local, &world}) {
        ps->startSpeed = 0;
        ps->radius = 0;  // from the very point of the object
        ps->object().transform().setPosition(Vec3(10, 0, 0));
        ps->emit(1);
        // Moved after emission but before any frame, so the two spaces must already differ in what
        // they stored: world keeps (10, 0, 0), local keeps an offset of 0 from the object.
        ps->object().transform().setPosition(Vec3(20, 0, 0));
    }
    seconds(0.25f);
    EXPECT_EQ(world.particles()[0].position, Vec3(10, 0, 0)) << "world: where it left the muzzle";
    EXPECT_EQ(local.particles()[0].position, Vec3(0)) << "local: rides with the object";
    // worldPosition() gives a common answer for both spaces: it adds the object's present place to
    // a local particle and leaves a world one as it is.
    EXPECT_EQ(local.worldPosition(local.particles()[0]), Vec3(20, 0, 0));
    EXPECT_EQ(world.worldPosition(world.particles()[0]), Vec3(10, 0, 0));
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndQualityDoesNotShiftTheGame) {
    auto run = [&](float quality) {
        // Each run starts from the same point in the random sequence, so the runs can be compared
        // in any order.
        Random::seed(7);
        auto& ps = system();
        ParticleSystem::qualityScale = quality;
        ps.angle = 40;
        ps.emit(50);
        std::vector<Vec3> out;
        for (auto& p : ps.particles()) out.push_back(p.velocity);
        // Drawn after the emission, so it would differ between runs if emitting 25 particles
        // rather than 50 took a different number of values from the shared generator.
        float gameDraw = Random::value();
        scene->destroy(&ps.object());
        return std::make_pair(out, gameDraw);
    };
    auto a = run(1), b = run(1), low = run(0.5f);
    EXPECT_EQ(a.first, b.first);
    // The quality scale also applies to emit() by hand: 50 * 0.5 = 25.
    EXPECT_EQ(low.first.size(), 25u);
    EXPECT_EQ(a.second, low.second) << "the game's next random number does not depend on particle counts";
}
