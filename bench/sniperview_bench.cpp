// The aim ray's work in one physics step of mission 30 in play (the whole
// level's colliders and five jointed people with a collider on every limb):
// the cast and the classification of what lies under the cross-hair, with
// the cross-hair on the sky, on a guard, and on a guard while the view turns
// (so the physics world has moved transforms to take in first).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FreshProcess.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "game/mission/General.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "scenes/SceneList.h"
#include "scenes/ScriptHooks.h"

namespace {

using namespace engine;

struct SniperViewInPlay {
    Runtime rt;
    game::General* general = nullptr;
    game::Raycasting* ray = nullptr;
    game::Player_Controller* view = nullptr;

    SniperViewInPlay() {
        bench::freshProcessAtMission(30);
        scenes::registerSceneList(rt.scenes());
        rt.scenes().loadScene("MissionScene");
        Scene& s = *rt.scenes().active();
        general = s.findComponent<game::General>(true);
        for (int i = 0; i < 200; i++) rt.frame(1.f / 60);
        if (general) general->OnStartMission();
        for (int i = 0; i < 120; i++) rt.frame(1.f / 60);
        ray = s.findComponent<game::Raycasting>();
        view = s.findComponent<game::Player_Controller>();
    }
    bool aimAt(const char* person) {
        Object* p = rt.scenes().active()->find(person);
        return p && scenes::scriptHooks().aim(*p, "body");
    }
};

void BM_AimRayStep(benchmark::State& state) {
    SniperViewInPlay m;
    if (!m.ray || !m.view) {
        state.SkipWithError("mission 30 has no sniper view in play");
        return;
    }
    const bool onPerson = state.range(0) == 1;
    if (onPerson && !m.aimAt("mission30Char1")) {
        state.SkipWithError("cannot aim at mission30Char1");
        return;
    }
    if (!onPerson) m.view->transform().setLocalEulerAngles({-60, 0, 0});
    m.ray->fixedUpdate();  // the world takes in the new aim once
    for (auto _ : state) m.ray->fixedUpdate();
    state.counters["hit"] = m.ray->hit ? 1 : 0;
    state.SetLabel(onPerson ? "cross-hair on a guard" : "cross-hair on the sky");
}
BENCHMARK(BM_AimRayStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The view turns a little before every step, as it does while the player drags.
void BM_AimRayStepWhileTurning(benchmark::State& state) {
    SniperViewInPlay m;
    if (!m.ray || !m.view || !m.aimAt("mission30Char1")) {
        state.SkipWithError("mission 30 has no sniper view in play");
        return;
    }
    Transform& look = m.view->transform();
    const Vec3 e = look.localEulerAngles();
    float turn = 0;
    for (auto _ : state) {
        turn = turn > 0.05f ? 0 : turn + 0.001f;
        look.setLocalEulerAngles({e.x, e.y + turn, 0});
        m.ray->fixedUpdate();
    }
    state.counters["hit"] = m.ray->hit ? 1 : 0;
}
BENCHMARK(BM_AimRayStepWhileTurning)->Unit(benchmark::kMicrosecond);

}  // namespace
