// CPU the game takes while the player looks at the main menu and nothing
// moves, in a real window with the default settings (frame cap and all):
//
//   MenuIdle    one second of free play on the idle main menu: cpu_cores is
//               the process's CPU time (every thread, the rasteriser's too)
//               over that second, fps the frames run in it, drawn the ones
//               drawn.
//
// Run under a display (xvfb-run -a -s '-screen 0 1280x720x24' sniper_bench
// --benchmark_filter=MenuIdle); without one it skips. Xvfb does not honour
// vsync, so only the frame cap and the idle menu keep the loop in check.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/render/WindowDriver.h"
#include "scenes/ScriptHooks.h"

namespace {

using namespace engine;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct IdleFigures {
    double cpuCores = 0, fps = 0, drawn = 0;
};

// Plays the script in the window; its `screenshot measure` line runs free
// play (real time, the window's own pacing) for `seconds` and measures it.
class IdleDriver : public FrameDriver {
public:
    IdleDriver(WindowDriver& w, double seconds, IdleFigures& out) : w_(w), seconds_(seconds), out_(out) {}
    void frame(Runtime& rt, float frameSeconds) override { w_.frame(rt, frameSeconds); }
    bool screenshot(const std::string& path) override {
        if (path != "measure") return w_.screenshot(path);
        Runtime& rt = Runtime::current();
        w_.frame(rt, 0);  // the real-time clock starts from here
        // That frame is drawn (a script's last picture is not taken as
        // shown) and shown by the next: the idle second starts once it is.
        for (int i = 0; i < 10 && w_.framesShown() < w_.framesDrawn(); ++i) w_.frame(rt, 0);
        const int drawn0 = w_.framesDrawn();
        const double cpu0 = processCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        const auto until = begin + std::chrono::duration<double>(seconds_);
        int frames = 0;
        while (std::chrono::steady_clock::now() < until) {
            w_.frame(rt, 0);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        out_.cpuCores = (processCpuSeconds() - cpu0) / wall;
        out_.fps = frames / wall;
        out_.drawn = (w_.framesDrawn() - drawn0) / wall;
        return true;
    }
    bool draws() const override { return true; }
    bool quitRequested() const override { return w_.quitRequested(); }

private:
    WindowDriver& w_;
    double seconds_;
    IdleFigures& out_;
};

void MenuIdle(benchmark::State& state) {
    setSettings(Settings{});
    WindowOptions o = WindowOptions::fromSettings(settings());
    o.sound = false;
    o.resizable = false;
    std::string error;
    auto w = WindowDriver::open(o, &error);
    if (!w) return state.SkipWithError(("no display: " + error).c_str());
    const std::string script =
        "launch\npref set FirstTime int -1\npref set init int 1\nframes 1\npress StrtGameBtn\n"
        "until scene UI_MainMenu 30\nwait 3\nscreenshot measure\nquit\n";
    IdleFigures f;
    for (auto _ : state) {
        ScriptHooks hooks = scenes::scriptHooks();
        hooks.makeDriver = [&] { return std::make_unique<IdleDriver>(*w, 1.0, f); };
        ScriptRunner runner(hooks, ScriptOptions{});
        if (runner.runSource(script, "menu_idle") != 0) return state.SkipWithError("the menu session failed");
    }
    state.counters["cpu_cores"] = f.cpuCores;
    state.counters["fps"] = f.fps;
    state.counters["drawn"] = f.drawn;
}
BENCHMARK(MenuIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
