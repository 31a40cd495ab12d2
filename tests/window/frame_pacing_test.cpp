// Free play in a window where vsync may not hold (Xvfb): the frame cap
// follows the display unless the settings say otherwise, and a screen on
// which nothing changes is not drawn again until something does.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;

std::unique_ptr<WindowDriver> openWindow(int frameCap) {
    WindowOptions o;
    o.sound = false;
    o.resizable = false;
    o.frameCap = frameCap;
    std::string error;
    auto w = WindowDriver::open(o, &error);
    EXPECT_TRUE(w) << error;
    return w;
}

TEST(FramePacing, TheCapFollowsTheDisplayUnlessTheSettingsSetOne) {
    EXPECT_EQ(Settings{}.frameCap, -1) << "the default leaves the cap to the display";
    struct Case {
        int asked, lowest, highest;
    };
    for (Case c : {Case{-1, 1, 1000}, Case{0, 0, 0}, Case{30, 30, 30}}) {
        auto w = openWindow(c.asked);
        ASSERT_TRUE(w);
        EXPECT_GE(w->frameCap(), c.lowest) << c.asked;
        EXPECT_LE(w->frameCap(), c.highest) << c.asked;
    }
}

TEST(FramePacing, AStillScreenIsDrawnOnceAndAgainWhenSomethingChanges) {
    auto w = openWindow(0);  // no cap: the test does not wait for frames
    ASSERT_TRUE(w);
    Time::reset();
    Runtime rt;
    Text* label = nullptr;
    Button* button = nullptr;
    rt.scenes().addScene(0, "Still", [&](Scene& s) {
        auto& root = s.create("Canvas");
        root.add<Canvas>();
        auto& t = s.create("Label", &root);
        label = &t.add<Text>();
        label->text = "10 / 10";
        button = &s.create("Button", &root).add<Button>();
        s.create("Face", &root).add<Image>();
    });
    rt.scenes().loadScene(0);
    w->frame(rt, 1.f / 60);  // a scripted frame: always drawn
    auto freePlay = [&](int frames) {
        int before = w->framesDrawn();
        for (int i = 0; i < frames; ++i) w->frame(rt, 0);
        return w->framesDrawn() - before;
    };
    EXPECT_EQ(freePlay(1), 1) << "what a script drew is not taken as shown";
    EXPECT_EQ(freePlay(10), 0) << "nothing changed: nothing drawn";

    label->text = "9 / 10";
    EXPECT_EQ(freePlay(5), 1) << "a new text is drawn, once";
    button->pressedLook = true;
    EXPECT_EQ(freePlay(5), 1) << "a button held down is drawn";
    label->color.a = 0.5f;
    EXPECT_EQ(freePlay(5), 1) << "a fading text is drawn";

    // A camera looks at a world that may move on its own: every frame is drawn.
    rt.scenes().active()->create("Camera").add<Camera>();
    EXPECT_EQ(freePlay(5), 5);
}

TEST(FramePacing, EachFrameIsShownOnceTheNextIsWorkedOutOrAtOnceOnAStillScreen) {
    auto w = openWindow(0);
    ASSERT_TRUE(w);
    Time::reset();
    Runtime rt;
    Text* label = nullptr;
    rt.scenes().addScene(0, "Still", [&](Scene& s) {
        auto& root = s.create("Canvas");
        root.add<Canvas>();
        label = &s.create("Label", &root).add<Text>();
        label->text = "10 / 10";
    });
    rt.scenes().loadScene(0);
    for (int i = 0; i < 3; ++i) w->frame(rt, 1.f / 60);
    EXPECT_EQ(w->framesDrawn(), 3);
    EXPECT_EQ(w->framesShown(), 2) << "the last frame waits for the next one; none is lost or shown twice";
    w->frame(rt, 0);  // free play: nothing new to draw
    w->frame(rt, 0);
    EXPECT_EQ(w->framesShown(), w->framesDrawn()) << "a still screen shows its last frame";
    label->text = "9 / 10";
    w->frame(rt, 0);
    w->clearAndSwap();
    EXPECT_EQ(w->framesShown(), w->framesDrawn()) << "shown before the window is drawn into again";
}

}  // namespace
