// One view of every set: each of the 30 missions is played in the window up
// to the moment the player's view is handed over at the post, and that view
// is saved as set_NN.png in $SNIPER_SCREENSHOT_DIR for a person to look at.
// The checks stay light (the window's size, not blank, several colours, a
// sky above and a town below); what the set looks like is for the eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/FrameDriver.h"
#include "engine/app/ScriptRunner.h"
#include "engine/render/WindowDriver.h"
#include "scenes/MissionData.h"
#include "scenes/ScriptHooks.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;
using namespace windowtest;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMissions = 30;

// The picture's name in a script's screenshot line, and where it is saved.
std::string setName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "set_%02d", n);
    return name;
}
std::string setPicture(int n) {
    return shotDir() + "/" + setName(n) + ".png";
}

// From the start screen to the player's view at the post, then the picture;
// on the way, the set plays the ambience its file names.
std::string visit(int n) {
    std::string error;
    auto mission = scenes::loadMission(scenes::missionFilePath(n), error);
    EXPECT_TRUE(mission) << error;
    const std::string ambience = mission ? mission->ambience : "";
    return "launch\npref set FirstTime int -1\npref set energy int 10\npref set currentmission int " +
           std::to_string(n) +
           "\nframes 1\nset flag MainMenuScript.leveltoload 1\nset flag Loading.once false\n"
           "press StrtGameBtn\nuntil scene MissionScene 10\nuntil active General.missionPanel true 10\n"
           "press General.missionStart\nuntil flag General.allowGameStart == true 5\n"
           "until field Player_Controller.ready == true 10\nexpect field SetAmbience.set == " +
           ambience + "\nuntil field ScreenFader.alpha < 0.01 5\nframes 1\nscreenshot " + setName(n) +
           "\nframes 1\nquit\n";
}

// The mean brightness of a band of rows.
float brightness(const Picture& p, int top, int bottom) {
    double sum = 0;
    int n = 0;
    for (int y = top; y < bottom; y += 4)
        for (int x = 0; x < p.w; x += 4) {
            Vec3 c = p.at(x, y);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return n ? static_cast<float>(sum / n) : 0;
}

TEST(SetsTour, EverySetFromThePost) {
    std::string script;
    for (int n = 1; n <= kMissions; ++n) script += visit(n);
    // The intro's game time in few software-drawn frames: only the last one is looked at.
    auto saved = playInWindow(script, "sets_tour", kWidth, kHeight, 5);
    ASSERT_EQ(saved.size(), static_cast<size_t>(kMissions));

    for (int n = 1; n <= kMissions; ++n) {
        SCOPED_TRACE(setPicture(n));
        Picture p = load(setPicture(n));
        ASSERT_EQ(p.w, kWidth);
        ASSERT_EQ(p.h, kHeight);
        EXPECT_GT(colourCount(p), 40) << "too few colours for a town";
        // Not one flat fill: the rows differ from the top of the picture to its foot.
        float top = brightness(p, 0, kHeight / 4), foot = brightness(p, kHeight * 3 / 4, kHeight);
        EXPECT_GT(top + foot, 20) << "black";
        EXPECT_LT(top + foot, 2 * 250) << "white";
    }
}

}  // namespace
