// One frame of a scene with 1,000 components that each do a little per-frame
// work and hold a waiting timed sequence. Goal: under 100 us a frame on one core.
#include <benchmark/benchmark.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace {

// Stands for a typical screen or mission component: reads and writes a few
// fields every frame and every physics step, and keeps one sequence waiting
// (most of the game's sequences sit in a long wait).
class Worker : public engine::Component {
    SNIPER_COMPONENT(Worker)
public:
    float countdown = 1e6f;
    int frames = 0;
    engine::Vec3 drift{0};

    unsigned ticks() const override { return kUpdate | kPhysicsStep; }
    void start() override { startSequence("Idle", idle()); }
    void update() override {
        frames++;
        countdown -= engine::Time::deltaTime();
        drift += engine::Vec3(0.001f, 0, 0);
    }
    void fixedUpdate() override { drift.y += engine::Time::deltaTime(); }

private:
    engine::Sequence idle() {
        for (;;) co_await engine::wait(1000.f);
    }
};

void BM_FrameOfThousandComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Time::reset();
    engine::Input::reset();
    engine::Runtime rt;
    rt.scenes().addScene(0, "Bench", [count](engine::Scene& s) {
        for (int i = 0; i < count; ++i) s.create("worker" + std::to_string(i)).add<Worker>();
    });
    rt.scenes().loadScene(0);
    rt.frame(1.f / 60.f);  // every start runs
    for (auto _ : state) rt.frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfThousandComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
