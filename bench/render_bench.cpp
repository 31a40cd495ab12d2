// Frames a second of the renderer in a real window: the demo town at
// 1280 x 720 on each quality level, next to an empty clear-and-swap loop.
// Run under a display (xvfb-run -a -s '-screen 0 1280x720x24' sniper_bench
// --benchmark_filter=Render); without one the benchmarks skip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/render/DemoTown.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Visuals.h"

namespace {

using namespace engine;

WindowDriver* window(std::string& error) {
    static std::string openError;
    static std::unique_ptr<WindowDriver> w = [] {
        WindowOptions o;
        o.vsync = false;
        o.sound = false;
        return WindowDriver::open(o, &openError);
    }();
    error = openError;
    return w.get();
}

// Times each iteration of `frame` and reports frames a second and the median frame.
template <class Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> ms;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (ms.empty()) return;
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    state.counters["fps"] = static_cast<double>(ms.size()) / seconds;
    state.counters["median_ms"] = ms[ms.size() / 2];
}

void RenderClearAndSwap(benchmark::State& state) {
    std::string error;
    WindowDriver* w = window(error);
    if (!w) return state.SkipWithError(("no display: " + error).c_str());
    timeFrames(state, [&] { w->clearAndSwap(); });
}

// The demo town with its widgets and text, drawn and finished each frame.
void RenderDemoTown(benchmark::State& state) {
    std::string error;
    WindowDriver* w = window(error);
    if (!w) return state.SkipWithError(("no display: " + error).c_str());
    Runtime rt;
    rt.scenes().addScene(0, "Demo", [](Scene& s) { render::buildDemoTown(s); });
    rt.scenes().loadScene(0);
    QualitySettings::setQualityLevel(static_cast<int>(state.range(0)));
    w->frame(rt, 1.f / 60);  // meshes uploaded, glyphs rendered
    timeFrames(state, [&] { w->drawOnly(rt); });
    state.SetLabel(std::string(QualitySettings::name(static_cast<int>(state.range(0)))));
    QualitySettings::setQualityLevel(2);
}

BENCHMARK(RenderClearAndSwap)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderDemoTown)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
