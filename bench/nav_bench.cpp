// Navigation costs. Goals: a 100 x 100 m town of ~50 buildings builds in well
// under 100 ms (it is built once, while a mission loads), and mission 30's
// level, a town on a 600 x 600 m ground, well under a second; a path across
// the town and a nearest-point query cost microseconds; stepping a crowd of
// walkers is a small part of a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FreshProcess.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "scenes/SceneList.h"

using namespace engine;

namespace {

// A 100 m square of ground and a 7 x 7 grid of blocks of varied size, height
// and turn, with 5 to 9 m streets between them.
struct Town {
    std::vector<Vec3> vertices{{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    std::vector<NavBox> boxes;

    Town() {
        unsigned seed = 12345;
        auto next = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                const Vec3 size(next(5, 9), next(3, 15), next(5, 9));
                const Vec3 center(-42 + i * 14.f, size.y / 2, -42 + j * 14.f);
                const float yaw = (i + j) % 4 == 0 ? next(-20, 20) : 0;
                boxes.push_back({center, size, angleAxis(yaw, {0, 1, 0})});
            }
    }
};

const Town& town() {
    static const Town t;
    return t;
}

void BM_NavBuildTown(benchmark::State& state) {
    Scene scene("Town", 0);
    auto& nav = scene.system<NavMeshWorld>();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.buildFromTriangles(town().vertices, town().indices, town().boxes));
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_NavBuildTown)->Unit(benchmark::kMillisecond);

// The same town as a scene: a ground box and 49 building boxes read from their colliders.
void BM_NavBuildTownFromColliders(benchmark::State& state) {
    Runtime rt;
    rt.scenes().addScene(0, "Town", [](Scene& s) {
        s.create("ground").add<BoxCollider>().size = {100, 1, 100};
        s.find("ground")->transform().setPosition({0, -0.5f, 0});
        for (const NavBox& b : town().boxes) {
            Object& o = s.create("block");
            o.transform().setPosition(b.center);
            o.transform().setRotation(b.rotation);
            o.add<BoxCollider>().size = b.size;
        }
    });
    rt.scenes().loadScene(0);
    auto& nav = rt.scenes().active()->system<NavMeshWorld>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.build());
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_NavBuildTownFromColliders)->Unit(benchmark::kMillisecond);

// The same town on a 600 m square of ground: most of the build is open
// field, worked through tile by tile.
void BM_NavBuildTownOnWideGround(benchmark::State& state) {
    Scene scene("Town", 0);
    auto& nav = scene.system<NavMeshWorld>();
    const std::vector<Vec3> ground{{-300, 0, -300}, {-300, 0, 300}, {300, 0, 300}, {300, 0, -300}};
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.buildFromTriangles(ground, town().indices, town().boxes));
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_NavBuildTownOnWideGround)->Unit(benchmark::kMillisecond);

// Mission 30's level as the mission scene lays it out, built again from its colliders.
void BM_NavBuildMissionThirty(benchmark::State& state) {
    bench::freshProcessAtMission(30);
    Runtime rt;
    scenes::registerSceneList(rt.scenes());
    rt.scenes().loadScene("MissionScene");
    for (int i = 0; i < 5; i++) rt.frame(1.f / 60);
    auto* nav = rt.scenes().active()->findSystem<NavMeshWorld>();
    if (!nav || !nav->ready()) {
        state.SkipWithError("mission 30 built no navigation mesh");
        return;
    }
    state.counters["loadMs"] = nav->lastBuildMilliseconds();  // the build while the mission loaded
    for (auto _ : state) benchmark::DoNotOptimize(nav->build());
    state.counters["polygons"] = static_cast<double>(nav->polygonCount());
}
BENCHMARK(BM_NavBuildMissionThirty)->Unit(benchmark::kMillisecond);

struct BuiltTown {
    Scene scene{"Town", 0};
    NavMeshWorld& nav = scene.system<NavMeshWorld>();
    BuiltTown() { nav.buildFromTriangles(town().vertices, town().indices, town().boxes); }
};

// Corner to corner through the streets, and a short hop down one street.
void BM_NavPathQuery(benchmark::State& state) {
    BuiltTown t;
    const bool across = state.range(0) != 0;
    const Vec3 from(-48, 0, -48), to = across ? Vec3(48, 0, 48) : Vec3(-48, 0, -20);
    std::vector<Vec3> corners;
    for (auto _ : state) benchmark::DoNotOptimize(t.nav.findPath(from, to, corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A wanderer's pick: the nearest point within 10 m of points all over town.
void BM_NavSamplePosition(benchmark::State& state) {
    BuiltTown t;
    float x = -45;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.nav.samplePosition({x, 1, x * 0.7f}, 10));
        x = x > 45 ? -45 : x + 1.3f;
    }
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

// One frame of 50 agents walking their paths across town and back.
void BM_NavAgentsFrame(benchmark::State& state) {
    BuiltTown t;
    std::vector<NavMeshAgent*> agents;
    std::vector<std::pair<Vec3, Vec3>> ends;
    for (int i = 0; i < 50; ++i) {
        Object& o = t.scene.create("walker");
        ends.push_back({{-49 + 2.f * i, 0, -49}, {49 - 2.f * i, 0, 49}});
        o.transform().setPosition(ends.back().first);
        agents.push_back(&o.add<NavMeshAgent>());
    }
    int walking = 0;
    for (auto _ : state) {
        state.PauseTiming();
        walking = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& a = *agents[i];
            const auto& [first, second] = ends[i];
            const Vec3 p = a.transform().position();
            if (!a.hasPath())
                a.setDestination(glm::distance(p, first) < glm::distance(p, second) ? second : first);
            walking += a.hasPath();
        }
        state.ResumeTiming();
        t.nav.animate(1.f / 60, 1.f / 60);
    }
    state.counters["walking"] = walking;
}
BENCHMARK(BM_NavAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
