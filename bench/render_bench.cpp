// Frames a second of the renderer in a real window, next to an empty
// clear-and-swap loop in the same window:
//
//   RenderMissionThirty/Q   mission 30 at quality Q (0 low, 1 medium, 2 high),
//                           reached by a scripted session through the game's
//                           own scenes: the sniper view scoped out, scoped in on
//                           the boss, and during the bullet camera. Each view is
//                           held and redrawn for SNIPER_BENCH_SECONDS (10 s);
//                           with SNIPER_BENCH_SHOTS=DIR each view is saved there.
//   RenderDemoTown/Q        the demo town with its widgets and text.
//   RenderClearAndSwap      the empty loop alone.
//
// Run under a display (xvfb-run -a -s '-screen 0 1280x720x24' sniper_bench
// --benchmark_filter=Render); without one the benchmarks skip. For the
// two-core figure: taskset -c 0,1 env LP_NUM_THREADS=2 sniper_bench ...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/render/DemoTown.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Visuals.h"
#include "scenes/ScriptHooks.h"

namespace {

using namespace engine;

WindowDriver* window(std::string& error) {
    static std::string openError;
    static std::unique_ptr<WindowDriver> w = [] {
        WindowOptions o;
        o.vsync = false;
        o.sound = false;
        o.resizable = false;
        return WindowDriver::open(o, &openError);
    }();
    error = openError;
    return w.get();
}

struct Figures {
    double fps = 0;
    double medianMs = 0;
    double cpuMs = 0;   // CPU time of the whole process a frame, every thread (the rasteriser's too)
    double mainMs = 0;  // of it, the game's own thread: update, draw calls, vertices and binning
    int frames = 0;
};

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `frame` for `seconds` of wall time and measures each call.
template <class Frame>
Figures timeFor(double seconds, Frame&& frame) {
    std::vector<double> ms;
    double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    auto begin = std::chrono::steady_clock::now();
    auto until = begin + std::chrono::duration<double>(seconds);
    for (;;) {
        auto t0 = std::chrono::steady_clock::now();
        if (t0 >= until && !ms.empty()) break;
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    Figures f;
    f.cpuMs = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000 / static_cast<double>(ms.size());
    f.mainMs = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000 / static_cast<double>(ms.size());
    f.frames = static_cast<int>(ms.size());
    f.fps = static_cast<double>(ms.size()) / total;
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    f.medianMs = ms[ms.size() / 2];
    return f;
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

double benchSeconds() {
    const char* s = std::getenv("SNIPER_BENCH_SECONDS");
    double v = s ? std::atof(s) : 0;
    return v > 0 ? v : 10;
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

// Plays a session in the window; a `screenshot measure:VIEW` line holds the
// view it lands on for the measuring time: whole frames (the game's update,
// the draw, the swap), each advancing the game by a tenth of a millisecond,
// so everything that moves in play still moves (and its shadow and batches
// with it) while the bullet camera lasts as long as the other views.
class MeasuringDriver : public FrameDriver {
public:
    MeasuringDriver(WindowDriver& w, int quality, double seconds, std::map<std::string, Figures>& out)
        : w_(w), quality_(quality), seconds_(seconds), out_(out) {}

    void frame(Runtime& rt, float frameSeconds) override {
        QualitySettings::setQualityLevel(quality_);
        w_.frame(rt, frameSeconds);
        if (pending_.empty()) return;
        constexpr float kStep = 1e-4f;
        for (int i = 0; i < 5; ++i) w_.frame(rt, kStep);  // shaders, glyphs and buffers settled
        if (const char* dir = std::getenv("SNIPER_BENCH_SHOTS")) {
            w_.screenshot(std::string(dir) + "/m30_q" + std::to_string(quality_) + "_" + pending_ + ".png");
            w_.frame(rt, kStep);
        }
        out_[pending_] = timeFor(seconds_, [&] { w_.frame(rt, kStep); });
        const render::DrawStats& s = w_.lastStats();
        std::fprintf(
            stderr,
            "  %-14s %7.1f fps  median %6.2f ms  cpu %6.2f ms (main thread %5.2f)  (%d cameras, %d meshes in "
            "%d draws, "
            "%d culled, %d tiny, %d coarse; %d triangles, shadow pass %d draws %d triangles in %s)\n",
            pending_.c_str(), out_[pending_].fps, out_[pending_].medianMs, out_[pending_].cpuMs,
            out_[pending_].mainMs, s.cameras, s.meshes, s.drawCalls, s.culled, s.tiny, s.coarse, s.triangles,
            s.shadowDrawCalls, s.shadowTriangles,
            s.shadowRedrawn ? "the whole map" : (std::to_string(s.shadowPatches) + " patches").c_str());
        pending_.clear();
    }
    bool screenshot(const std::string& path) override {
        const std::string tag = "measure:";
        if (path.rfind(tag, 0) == 0) {
            pending_ = path.substr(tag.size());
            return true;
        }
        return w_.screenshot(path);
    }
    bool quitRequested() const override { return w_.quitRequested(); }

private:
    WindowDriver& w_;
    int quality_;
    double seconds_;
    std::map<std::string, Figures>& out_;
    std::string pending_;
};

// The last guard down, then the boss in the sights, as the window tour plays it.
std::string missionThirtyScript() {
    std::string s =
        "launch\npref set FirstTime int -1\npref set energy int 10\npref set currentmission int 30\n"
        "frames 1\nset flag MainMenuScript.leveltoload 1\nset flag Loading.once false\npress StrtGameBtn\n"
        "until scene MissionScene 30\nuntil active General.missionPanel true 30\nframes 10\n"
        "press General.missionStart\nuntil flag General.allowGameStart == true 10\nframes 5\n";
    for (const char* t : {"mission30Char1", "mission30Char2", "mission30Char3", "mission30Char4"})
        s += std::string("until field Player_Controller.ready == true 20\naim ") + t +
             " body\nframes 3\npress FireButton\nuntil field " + t +
             "/CharacterGenericHandler.dead == true 10\n";
    s += "until active mission30Char5 true 30\nslider ZoomSlider 30\nwait 0.5\n"
         "until field Player_Controller.ready == true 20\naim mission30Char5 body\nframes 20\n"
         "expect field Player_Controller.zoomed == false\n"
         "screenshot measure:scoped_out\nframes 1\n"
         "slider ZoomSlider 12\nwait 0.6\nexpect field Player_Controller.zoomed == true\n"
         "screenshot measure:scoped_in\nframes 1\n"
         "press FireButton\nuntil active Player_Controller.Camera false 10\nframes 20\n"
         "expect timescale < 0.5\n"
         "screenshot measure:bullet_camera\nframes 1\n"
         "quit\n";
    return s;
}

void RenderMissionThirty(benchmark::State& state) {
    std::string error;
    WindowDriver* w = window(error);
    if (!w) return state.SkipWithError(("no display: " + error).c_str());
    const int quality = static_cast<int>(state.range(0));
    const double seconds = benchSeconds();
    std::map<std::string, Figures> figures;
    for (auto _ : state) {
        std::fprintf(stderr, "mission 30 at quality %d, %.0f s a view:\n", quality, seconds);
        for (int i = 0; i < 5; ++i) w->clearAndSwap();
        figures["empty"] = timeFor(seconds, [&] { w->clearAndSwap(); });
        std::fprintf(stderr, "  %-14s %7.1f fps  median %6.2f ms  cpu %6.2f ms\n", "empty loop",
                     figures["empty"].fps, figures["empty"].medianMs, figures["empty"].cpuMs);
        ScriptHooks hooks = scenes::scriptHooks();
        hooks.makeDriver = [&]() -> std::unique_ptr<FrameDriver> {
            return std::make_unique<MeasuringDriver>(*w, quality, seconds, figures);
        };
        ScriptRunner runner(hooks, ScriptOptions{});
        int rc = runner.runSource(missionThirtyScript(), "mission30-bench");
        QualitySettings::setQualityLevel(2);
        if (rc != 0 || figures.size() != 4) return state.SkipWithError("the mission-30 session failed");
    }
    for (auto& [view, f] : figures) {
        state.counters[view + "_fps"] = f.fps;
        state.counters[view + "_ms"] = f.medianMs;
        state.counters[view + "_cpu_ms"] = f.cpuMs;
        state.counters[view + "_main_ms"] = f.mainMs;
    }
    for (const char* view : {"scoped_out", "scoped_in", "bullet_camera"})
        state.counters[std::string(view) + "_ratio"] = figures[view].medianMs / figures["empty"].medianMs;
    state.SetLabel(std::string(QualitySettings::name(quality)));
}

BENCHMARK(RenderClearAndSwap)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderDemoTown)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderMissionThirty)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
