#pragma once
// What the window tests read back from their screenshots: where the pictures
// go, a loaded picture, and rough measures of what was drawn; and a scripted
// session played in a window that saves its pictures.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/app/FrameDriver.h"
#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Math.h"
#include "engine/render/WindowDriver.h"
#include "engine/ui/Widgets.h"
#include "scenes/ScriptHooks.h"

namespace windowtest {

// $SNIPER_SCREENSHOT_DIR (the build tree under ctest), made if missing.
inline std::string shotDir() {
    const char* d = std::getenv("SNIPER_SCREENSHOT_DIR");
    std::string dir = d && *d ? d : (std::filesystem::temp_directory_path() / "sniper-screenshots").string();
    std::filesystem::create_directories(dir);
    return dir;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    engine::Vec3 at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return engine::Vec3(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// Empty (w = h = 0) when the file cannot be read.
inline Picture load(const std::string& path) {
    Picture p;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3)) {
        p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

// Distinct colours (quantised), a rough measure of "something was drawn".
inline int colourCount(const Picture& p) {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        seen.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

// Pixels inside `r` within `tolerance` of `colour` (0..255 per channel).
inline int countNear(const Picture& p, const engine::Rect& r, engine::Vec3 colour, float tolerance) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(p.h, static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(p.w, static_cast<int>(r.x + r.w)); ++x)
            if (glm::length(p.at(x, y) - colour) < tolerance) ++n;
    return n;
}

}  // namespace windowtest

// --- a scripted session in a window, its pictures saved -------------------------------------

namespace windowtest {

// The window as the frame driver of a scripted session: `screenshot NAME`
// saves NAME.png in shotDir() and notes its path.
class PictureDriver : public engine::FrameDriver {
public:
    PictureDriver(std::unique_ptr<engine::WindowDriver> window, std::vector<std::string>& saved)
        : window_(std::move(window)), saved_(saved) {}
    void frame(engine::Runtime& runtime, float seconds) override { window_->frame(runtime, seconds); }
    bool screenshot(const std::string& name) override {
        std::string path = shotDir() + "/" + name + ".png";
        bool ok = window_->screenshot(path);
        EXPECT_EQ(window_->lastScreenshotError(), "") << name;
        if (ok) saved_.push_back(path);
        return ok;
    }
    bool draws() const override { return true; }
    bool quitRequested() const override { return window_->quitRequested(); }

private:
    std::unique_ptr<engine::WindowDriver> window_;
    std::vector<std::string>& saved_;
};

// A `width` × `height` window for a scripted test, quiet and of a fixed
// size; none when the display offers none (the test fails, saying why).
inline std::unique_ptr<engine::WindowDriver> openTestWindow(int width, int height) {
    engine::WindowOptions o;
    o.vsync = false;
    o.sound = false;
    o.resizable = false;
    o.width = width;
    o.height = height;
    std::string why;
    auto w = engine::WindowDriver::open(o, &why);
    if (!w) ADD_FAILURE() << "no window: " << why;
    return w;
}

// One window kept for a whole suite of tests (opening one costs more than
// most tests): the window options' default size, quiet, no vsync.
class SuiteWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::WindowOptions o;
        o.vsync = false;
        o.sound = false;
        std::string error;
        window_ = engine::WindowDriver::open(o, &error).release();
        if (!window_) openError_ = error;
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(window_, nullptr) << "no window: " << openError_; }

    inline static engine::WindowDriver* window_ = nullptr;
    inline static std::string openError_;
};

// Plays `script` in a `width` × `height` window at `fps` frames a second of
// game time; the paths of the pictures it saved, in order. A window that does
// not open or an expectation that fails fails the test.
inline std::vector<std::string> playInWindow(const std::string& script, const std::string& name, int width,
                                             int height, int fps = 30) {
    std::vector<std::string> saved;
    engine::ScriptHooks hooks = scenes::scriptHooks();
    hooks.makeDriver = [&]() -> std::unique_ptr<engine::FrameDriver> {
        auto w = openTestWindow(width, height);
        if (!w) return std::make_unique<engine::HeadlessDriver>();
        return std::make_unique<PictureDriver>(std::move(w), saved);
    };
    engine::ScriptOptions options;
    options.fps = fps;
    engine::ScriptRunner runner(hooks, options);
    EXPECT_EQ(runner.runSource(script, name), 0) << name << ": " << runner.failed() << " expectations failed";
    return saved;
}

// Pixels inside `r` where two pictures of one size differ by more than
// `tolerance` (0..255, the length of the colour difference).
inline int countChanged(const Picture& a, const Picture& b, const engine::Rect& r, float tolerance) {
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.h, static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.w, static_cast<int>(r.x + r.w)); ++x)
            if (glm::length(a.at(x, y) - b.at(x, y)) > tolerance) ++n;
    return n;
}

}  // namespace windowtest
