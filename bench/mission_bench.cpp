// One frame of mission 30 in play: the boss car on its way, four guards and
// the boss with their controllers, the objective check, the manager's enemy
// fire, the HUD and the level's colliders. Goal: under 0.5 ms a frame.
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
#include "scenes/SceneList.h"

namespace {

using namespace engine;

struct MissionInPlay {
    Runtime rt;
    game::General* general = nullptr;

    explicit MissionInPlay(int mission) {
        bench::freshProcessAtMission(mission);
        scenes::registerSceneList(rt.scenes());
        rt.scenes().loadScene("MissionScene");
        general = rt.scenes().active()->findComponent<game::General>(true);
        // The intro up to the briefing, then the start button and the rest of the flight.
        for (int i = 0; i < 200; i++) frame();
        if (general) general->OnStartMission();
        for (int i = 0; i < 120; i++) frame();
    }
    // Keeps the mission in play: no outcome, no death.
    void frame() {
        rt.frame(1.f / 60);
        if (!general) return;
        general->health = 100;
        game::General::complete = game::General::fail = false;
    }
};

void BM_MissionThirtyFrame(benchmark::State& state) {
    MissionInPlay m(30);
    if (!m.general) {
        state.SkipWithError("mission 30 did not build");
        return;
    }
    for (auto _ : state) m.frame();
    state.counters["timescale"] = Time::timeScale();
}
BENCHMARK(BM_MissionThirtyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
