// One frame of mission 30 in play with the rifle front end firing
// automatically: the mission scene as built, its sniper view swapped for the
// kit's player and the equipped automatic rifle (gun id 5) held on the
// trigger, so every frame carries shots, rays, kicks, tracers, shells,
// smoke and the reloads between magazines. Goal: under 0.5 ms a frame.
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
#include "engine/ui/Widgets.h"
#include "game/core/SharedFlags.h"
#include "game/mission/General.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/InputLayer.h"
#include "kit/MouseLook.h"
#include "scenes/RifleBuilder.h"
#include "scenes/SceneList.h"

namespace {

using namespace engine;

struct RifleMissionInPlay {
    Runtime rt;
    game::General* general = nullptr;
    game::WeaponBehavior* rifle = nullptr;
    kit::InputLayer* input = nullptr;

    RifleMissionInPlay() {
        bench::freshProcessAtMission(30);
        Prefs::setInt("city", 2);
        Prefs::setInt("ingamesniper", 5);
        scenes::registerSceneList(rt.scenes());
        rt.scenes().loadScene("MissionScene");
        Scene& s = *rt.scenes().active();
        general = s.findComponent<game::General>(true);
        if (!general || !general->player) return;
        swapInTheRifle(s);
        for (int i = 0; i < 200; i++) frame();
        general->OnStartMission();
        for (int i = 0; i < 120; i++) frame();
        input->fireHold = true;
        for (int i = 0; i < 60; i++) frame();
    }
    // The sniper view goes; the rifle front end stands where it stood.
    void swapInTheRifle(Scene& s) {
        Object& sniper = *general->player;
        Vec3 at = sniper.transform().position();
        Quat facing = sniper.transform().rotation();
        sniper.setActive(false);
        scenes::SniperHud hud;
        hud.canvas = s.findWithTag("canvas");
        if (Object* b = s.findIncludingInactive("FireButton")) hud.fireButton = b->get<engine::Button>();
        if (Object* z = s.findIncludingInactive("ZoomSlider")) hud.zoomSlide = z->get<engine::Slider>();
        hud.touch = s.findWithTag("touch");
        s.beginBuild();
        Object& player = scenes::buildRiflePlayer(s, hud);
        s.endBuild();
        player.transform().setPosition(at);
        player.transform().setRotation(facing);
        general->player = &player;
        for (auto* w : s.findComponents<game::WeaponBehavior>())
            if (w->object().activeInHierarchy()) rifle = w;
        input = s.findComponent<kit::InputLayer>();
        if (input) input->keyboard = false;
    }
    // Keeps the mission in play: no outcome, no death, no kill shot, ammunition for ever.
    void frame() {
        rt.frame(1.f / 60);
        if (!general) return;
        general->health = 100;
        game::General::complete = game::General::fail = false;
        if (!rifle) return;
        rifle->numberOfTargets = 1000;
        rifle->ammo = 900;
    }
};

void BM_RifleMissionThirtyFrame(benchmark::State& state) {
    RifleMissionInPlay m;
    if (!m.rifle || !m.input) {
        state.SkipWithError("mission 30 with the rifle did not build");
        return;
    }
    int shots = 0, frames = 0;
    for (auto _ : state) {
        int before = m.rifle->bulletsLeft;
        m.frame();
        shots += m.rifle->bulletsLeft < before ? 1 : 0;
        frames++;
    }
    state.counters["shotsPerFrame"] = frames ? static_cast<double>(shots) / frames : 0;
    state.counters["timescale"] = Time::timeScale();
}
BENCHMARK(BM_RifleMissionThirtyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
