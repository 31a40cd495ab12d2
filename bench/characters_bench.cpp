// The mission's people at work: 30 people built from mission data walking
// their closed paths (controller, path follower, clips, kinematic limbs
// following the animation), one frame at 60 frames a second. Also the same
// people with only the controllers and followers running, and the cost of
// the path follower alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/BezierMover.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "scenes/PersonBuilder.h"

namespace {

using namespace engine;

struct Walkers {
    Runtime rt;
    std::vector<Object*> people;

    // `figures` false: the clips and the limbs' bodies and colliders are
    // switched off, leaving the game's own per-frame work (controllers,
    // followers) and the living capsules that move with the people.
    explicit Walkers(int count, bool figures = true) {
        Time::reset();
        Input::reset();
        Audio::reset();
        Random::seed(1);
        Prefs::install(std::make_unique<MemoryPrefs>());
        Prefs::setInt("currentmission", 12);  // people walk; no arrival rule ends anything
        setSettings(Settings{});
        game::resetSharedFlags();
        rt.scenes().clearSceneList();
        rt.scenes().addScene(0, "Walkers", [count, this](Scene& s) { build(s, count); });
        rt.scenes().loadScene(0);
        for (int i = 0; i < 5; ++i) rt.frame(1.f / 60);
        if (!figures)
            for (Object* p : people) {
                p->get<Animation>()->setEnabled(false);
                for (auto* rb : p->getAllInChildren<Rigidbody>()) {
                    for (auto* c : rb->object().getAll<Collider>()) c->setEnabled(false);
                    rb->setEnabled(false);
                }
            }
    }

    void build(Scene& s, int count) {
        Object& ground = s.create("Ground");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.add<BoxCollider>().size = Vec3(200, 1, 200);
        for (int i = 0; i < count; ++i) {
            scenes::PersonSpec spec;
            spec.name = "Walker" + std::to_string(i + 1);
            spec.characterClass = 1 + i % 2;
            spec.rifle = spec.characterClass == 2;
            spec.releventState = "walking";
            // A square block of 8 m, each person around its own block.
            Vec3 o(float(i % 6) * 12 - 30, 0, float(i / 6) * 12 - 30);
            spec.path.waypoints = {o, o + Vec3(8, 0, 0), o + Vec3(8, 0, 8), o + Vec3(0, 0, 8)};
            spec.position = o;
            spec.destination = o + Vec3(100, 0, 100);  // far away: distances measured, never reached
            people.push_back(&scenes::buildPerson(s, spec));
        }
    }
};

void BM_ThirtyPeopleWalkingTheirPaths(benchmark::State& state) {
    Walkers w(30);
    for (auto _ : state) w.rt.frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ThirtyPeopleWalkingTheirPaths)->Unit(benchmark::kMicrosecond);

void BM_ThirtyPeopleControllersAndFollowersOnly(benchmark::State& state) {
    Walkers w(30, false);
    for (auto _ : state) w.rt.frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ThirtyPeopleControllersAndFollowersOnly)->Unit(benchmark::kMicrosecond);

// The empty frame of the same runtime, to subtract.
void BM_EmptyFrame(benchmark::State& state) {
    Walkers w(0);
    for (auto _ : state) w.rt.frame(1.f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// One point of the curve (four waypoint positions read, one Bezier segment).
void BM_PathFollowerPlot(benchmark::State& state) {
    Walkers w(1, false);
    auto* mover = w.people[0]->get<game::BezierMover>();
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mover->Plot(t));
        t += 0.01f;
    }
}
BENCHMARK(BM_PathFollowerPlot);

}  // namespace
