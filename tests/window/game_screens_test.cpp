// The game's own first screens in the window: the start screen as a player
// launches it, and the main menu. Saved for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/WindowDriver.h"
#include "engine/time/Time.h"
#include "scenes/Game.h"
#include "scenes/SceneList.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;
using namespace windowtest;

// Launches the game in a real window and visits the start screen, the main menu and mission 3 in
// turn, saving a picture of each and checking that it has text and more than a few colours.
TEST(GameScreens, StartScreenAndMainMenuShowTheirTexts) {
    WindowOptions o;
    o.vsync = false;
    o.sound = false;
    std::string error;
    auto window = WindowDriver::open(o, &error);
    ASSERT_TRUE(window) << error;
    const std::string dir = shotDir();

    // Preferences, time and input are shared by the whole process, so they are replaced or reset
    // before the launch reads them.
    Prefs::install(std::make_unique<MemoryPrefs>());
    Time::reset();
    Input::reset();
    Runtime rt;
    scenes::LaunchOptions lo;
    lo.headless = false;
    scenes::launch(rt, lo);
    for (int i = 0; i < 5; ++i) window->frame(rt, 1.f / 60);
    // A scene of -1 loads nothing and keeps the screen the launch left.
    for (auto [scene, file] : {std::pair{-1, "start_game"}, std::pair{int(scenes::kMainMenu), "main_menu"},
                               std::pair{int(scenes::kMission), "mission3"}}) {
        if (scene == scenes::kMission) Prefs::setInt("currentmission", 3);
        if (scene >= 0) {
            rt.scenes().loadScene(scene);
            // Three seconds of game time for the scene to settle.
            for (int i = 0; i < 90; ++i) window->frame(rt, 1.f / 30);
        }
        std::string path = dir + "/" + file + ".png";
        window->screenshot(path);
        window->frame(rt, 1.f / 60);
        EXPECT_EQ(window->lastScreenshotError(), "");
        EXPECT_GT(window->lastGlyphCount(), 2) << file << ": no text drawn";
        // An unreadable file loads as an empty picture with no colours, so it fails here too.
        EXPECT_GT(colourCount(load(path)), 3) << file << " looks blank";
    }
}

}  // namespace
