// The game controller as keys and look axes: what each control of the pad
// makes the game see in the next frame.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

namespace {

using engine::Gamepad;
using engine::Input;
using engine::Key;

struct GamepadTest : ::testing::Test {
    Gamepad pad;
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    // One frame of 1/60 s: the pad's frame, then the game's frame begins.
    void frame() {
        Input::endFrame();
        pad.frame(1.f / 60.f);
        Input::beginFrame();
    }
};

TEST_F(GamepadTest, ButtonsAreTheNavigationKeys) {
    struct Case {
        int button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Return},       {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape},
    };
    for (auto c : cases) {
        pad.button(c.button, true);
        frame();
        EXPECT_TRUE(Input::getKeyDown(c.key)) << engine::keyName(c.key);
        pad.button(c.button, false);
        frame();
        EXPECT_FALSE(Input::getKey(c.key)) << engine::keyName(c.key);
    }
}

// The left stick looks as a drag does (up looks up), nothing inside the dead zone.
TEST_F(GamepadTest, TheLeftStickLooksAsADragOnTheView) {
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    frame();
    EXPECT_NEAR(Input::axis("cam", "Horizontal"), Gamepad::kLookSpeed / 60, 1e-3f);
    EXPECT_NEAR(Input::axis("cam", "Vertical"), Gamepad::kLookSpeed / 60, 1e-3f);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    frame();
    EXPECT_EQ(Input::axis("cam", "Horizontal"), 0) << "a resting stick's drift";
}

// The right trigger fires in both front ends (A and Space), the left one is
// the rifle's scope (Z) and zooms the sniper view in a step at a time; each
// presses past half-way and lets go below 0.3, so a resting finger does not flicker.
TEST_F(GamepadTest, TriggersFireAndZoom) {
    auto trigger = [&](int axis, float travel) {
        pad.axis(axis, static_cast<int>(travel * 32767));
        frame();
    };
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f);
    EXPECT_TRUE(Input::getKeyDown(Key::A));
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    EXPECT_TRUE(Input::getKey(Key::Space)) << "still pressed between the two marks";
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f);
    EXPECT_FALSE(Input::getKey(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::A));

    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    EXPECT_TRUE(Input::getKeyDown(Key::Z));
    float steps = Input::wheel();
    for (int i = 0; i < 29; ++i) {
        frame();
        steps += Input::wheel();
    }
    EXPECT_FLOAT_EQ(steps, 4) << "half a second held: a step at once, then one every 0.15 s";
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    EXPECT_FALSE(Input::getKey(Key::Z));
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    frame();
    EXPECT_FLOAT_EQ(Input::wheel(), -1) << "the shoulder zooms back out";
    pad.release();
    frame();
    EXPECT_EQ(Input::wheel(), 0);
}

}  // namespace
