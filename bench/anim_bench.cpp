// Animation of the mission's people. Goal: 30 people (11 joints each, one
// clip or a cross-fade each) under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Humanoid.h"
#include "engine/app/Runtime.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;

const char* const kBusy[] = {"walk", "run", "Idle", "talking", "work", "shoot", "riflewalk", "rifleidle"};

// A scene with `count` people, each already playing one of the clips.
struct Crowd {
    Runtime rt;
    Scene* scene = nullptr;
    std::vector<Animation*> people;

    explicit Crowd(int count) {
        Time::reset();
        rt.scenes().addScene(0, "Crowd", [](Scene&) {});
        rt.scenes().loadScene(0);
        scene = rt.scenes().active();
        for (int i = 0; i < count; ++i) {
            Object& p = buildHumanoid(*scene, "person" + std::to_string(i), HumanoidLook{});
            p.transform().setPosition(Vec3(i * 2.f, 0, 0));
            auto* a = p.get<Animation>();
            a->play(kBusy[i % std::size(kBusy)]);
            a->state(kBusy[i % std::size(kBusy)])->time = 0.07f * i;  // out of step with each other
            people.push_back(a);
        }
    }
    void frame(float dt) { scene->runAnimation(dt, dt); }
};

// Every person plays one clip.
void BM_ThirtyPeopleOneClip(benchmark::State& state) {
    Crowd crowd(30);
    for (auto _ : state) crowd.frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ThirtyPeopleOneClip)->Unit(benchmark::kMicrosecond);

// Every person is in the middle of a cross-fade (two clips sampled and
// blended), and the game repeats its cross-fade request every frame.
void BM_ThirtyPeopleCrossFading(benchmark::State& state) {
    Crowd crowd(30);
    int frame = 0;
    for (auto _ : state) {
        // Swap targets every 12 frames so that a fade is always in progress.
        bool flip = (frame++ / 12) % 2;
        for (size_t i = 0; i < crowd.people.size(); ++i)
            crowd.people[i]->crossFade(flip ? "run" : "walk", 0.25f);
        crowd.frame(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ThirtyPeopleCrossFading)->Unit(benchmark::kMicrosecond);

// The intro cinematic: one camera on a path, driven by a state machine.
void BM_CinematicCamera(benchmark::State& state) {
    Crowd crowd(0);
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip path("intro", 8, WrapMode::Once, Interpolation::Smooth);
    for (int k = 0; k <= 8; ++k)
        path.move("", float(k), Vec3(k * 3.f, 10 - k, -20 + k * 2.f))
            .rotate("", float(k), Vec3(20, k * 5.f, 0));
    controller->addState("Intro", path, 1, true);
    Object& cam = crowd.scene->create("cinematic");
    cam.add<Animator>().controller = controller;
    for (auto _ : state) crowd.frame(1.f / 60);
}
BENCHMARK(BM_CinematicCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
