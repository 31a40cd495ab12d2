// What one frame of particles costs: 1000 particles moved, aged and blended
// (local and world space), and a steady stream where as many are born as die.
#include <benchmark/benchmark.h>

#include "engine/particles/Particles.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

ParticleSystem& smoke(Scene& scene, ParticleSystem::Space space) {
    auto& ps = scene.create("smoke").add<ParticleSystem>();
    ps.simulationSpace = space;
    ps.gravityModifier = 0.1f;
    ps.startLifetime = 1e6f;  // nobody dies: always 1000 to move
    ps.rateOverTime = 0;
    ps.maxParticles = 1000;
    ps.emit(1000);
    return ps;
}

}  // namespace

static void BM_Particles1000(benchmark::State& state) {
    Scene scene("bench", 0);
    auto& ps = smoke(scene, state.range(0) ? ParticleSystem::Space::World : ParticleSystem::Space::Local);
    state.SetLabel(state.range(0) ? "world space" : "local space");
    for (auto _ : state) {
        ps.simulate(kFrame);
        benchmark::DoNotOptimize(ps.particles().data());
    }
    state.SetItemsProcessed(state.iterations() * ps.particleCount());
}
BENCHMARK(BM_Particles1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1000 a second living 1 s: about 1000 alive, ~17 born and ~17 removed a frame.
static void BM_ParticlesSteadyStream(benchmark::State& state) {
    Scene scene("bench", 0);
    auto& ps = scene.create("blood").add<ParticleSystem>();
    ps.rateOverTime = 1000;
    ps.startLifetime = 1;
    ps.startSpeed = {1, 3};
    ps.gravityModifier = 1;
    ps.maxParticles = 2000;
    ps.play();
    for (int i = 0; i < 120; ++i) ps.simulate(kFrame);  // warm up to the steady count
    for (auto _ : state) {
        ps.simulate(kFrame);
        benchmark::DoNotOptimize(ps.particles().data());
    }
    state.counters["alive"] = ps.particleCount();
}
BENCHMARK(BM_ParticlesSteadyStream)->Unit(benchmark::kMicrosecond);
