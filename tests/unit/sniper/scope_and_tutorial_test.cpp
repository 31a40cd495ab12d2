// The scope overlay choice, the zoom clicks, the follow camera, and the
// first mission's hints for the sniper view.
#include <glm/geometric.hpp>

#include <vector>

#include "engine/audio/SoundBank.h"
#include "game/mission/General.h"
#include "game/sniper/ScopeController.h"
#include "game/sniper/SmoothFollowCamera.h"
#include "game/sniper/ZoomSoundHandler.h"
#include "game/tutorial/TutorialScript.h"
#include "tests/unit/sniper/SniperFixture.h"

namespace snipertest {
namespace {

using ScopeTest = SniperFixture;
using TutorialTest = SniperFixture;
using game::TutorialScript;

// "ingamescope" 0..7 switches that overlay on and gives the scope image its
// sprite; anything else leaves all eight off.
TEST_F(ScopeTest, TheStoredScopeStyleIsShown) {
    for (int style : {0, 3, 7, 8, -1}) {
        engine::Prefs::setInt("ingamescope", style);
        open(2);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(hud.scopes[i]->activeSelf(), i == style) << "style " << style << ", overlay " << i;
        EXPECT_EQ(hud.gpScope->sprite, style >= 0 && style < 8 ? "scope" + std::to_string(style) : "")
            << style;
    }
}

// One click for every whole step the zoom slider moves, whatever the camera
// does meanwhile: from 30 (scope down) the view only narrows once the scope
// is up, in one jump, yet a drag to 20 is ten steps. A move of several steps
// in one frame plays its clicks one a frame; a turn back drops the rest.
TEST_F(ScopeTest, TheZoomClicksOnceForEveryWholeStepOfTheSlider) {
    open(2);
    struct Move {
        const char* what;
        std::vector<float> values;  // one a frame
        int in, out;                // clicks after it
    } moves[] = {
        {"drag 30 to 20 over ten frames", {29, 28, 27, 26, 25, 24, 23, 22, 21, 20}, 10, 0},
        {"the scope comes up and the view jumps to 20",
         {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
         0,
         0},
        {"back out to 25", {21, 22, 23, 24, 25}, 0, 5},
        {"a wheel step of two in one frame", {23, 23, 23}, 2, 0},
        {"eight in one frame, turned back at once", {15, 15, 16}, 2, 1},
        {"the scope closes at once", {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 0, 14},
    };
    for (const Move& m : moves) {
        int in = starts("zoomIn"), out = starts("zoomOut");
        for (float v : m.values) {
            slider(v);
            frames(1);
        }
        EXPECT_EQ(starts("zoomIn") - in, m.in) << m.what;
        EXPECT_EQ(starts("zoomOut") - out, m.out) << m.what;
    }
}

// A scene with no zoom slider: the camera's field of view is watched, one
// click in every frame it changes.
TEST_F(ScopeTest, WithoutASliderEveryFrameTheViewChangesClicks) {
    open(2);
    Object& o = scene().create("OtherScope");
    auto& cam = o.add<engine::Camera>();
    cam.fieldOfView = 60;
    auto& z = o.add<game::ZoomSoundHandler>();
    z.zoomCamera = &cam;
    z.zoomSound = &o.add<engine::AudioSource>();
    z.zoomIn = engine::SoundBank::get("zoomIn");
    z.zoomOut = engine::SoundBank::get("zoomOut");
    frames(1);
    int in = starts("zoomIn"), out = starts("zoomOut");
    for (float f : {50.f, 40.f, 40.f, 45.f}) {
        cam.fieldOfView = f;
        frames(1);
    }
    EXPECT_EQ(starts("zoomIn") - in, 2);
    EXPECT_EQ(starts("zoomOut") - out, 1);
}

TEST_F(ScopeTest, TheFollowCameraWaitsForTheMissionAndTrailsThePlayer) {
    open(2);
    player->transform().setPosition({10, 3, 10});
    player->transform().setEulerAngles({0, 90, 0});
    Object& cam = scene().create("FollowCamera");
    cam.transform().setPosition({0, 20, 0});
    auto& follow = cam.add<game::SmoothFollowCamera>();
    frames(5);
    EXPECT_FALSE(follow.target) << "no target before the mission starts";
    EXPECT_EQ(cam.transform().position(), Vec3(0, 20, 0));
    game::General::allowGameStart = true;
    seconds(4);
    EXPECT_EQ(follow.target.get(), player);
    Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 0, 0.2f) << "10 behind a player facing +X";
    EXPECT_NEAR(p.z, 10, 0.2f);
    EXPECT_NEAR(p.y, 8, 0.2f) << "5 above";
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::normalize(Vec3(10, 3, 10) - p)), 0.999f);
}

// --- the tutorial ---------------------------------------------------------------------------------

struct Hints {
    Object *overlay, *drag, *dragButton, *zoom, *aim, *shoot;
};

Hints hints(Scene& s) {
    auto* t = s.findComponent<TutorialScript>(true);
    return {t->tutorial.get(), t->draggingUi.get(), t->dragButton.get(),
            t->zoomUi.get(),   t->AimUi.get(),      t->shootUi.get()};
}

// Drag -> 3 s -> zoom -> 0.25 s -> aim -> enemy in the cross-hair -> 1 s -> fire -> done.
TEST_F(TutorialTest, TheHintsLeadThroughLookZoomAimAndFire) {
    open(1);
    Object& enemy = person("mission1Char", {0, 0, 25});
    frames(1);
    Hints h = hints(scene());
    auto& t = *scene().findComponent<TutorialScript>();
    EXPECT_TRUE(h.overlay->activeSelf());
    EXPECT_TRUE(h.drag->activeSelf());
    EXPECT_FALSE(hud.zoomSlide->object().activeSelf()) << "the zoom control waits for its step";
    EXPECT_FALSE(hud.fireButton->object().activeSelf());

    ASSERT_TRUE(h.dragButton->get<engine::Button>()->click());
    EXPECT_FALSE(h.dragButton->activeSelf());
    seconds(2.9f);
    EXPECT_TRUE(h.drag->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(h.drag->activeSelf());
    EXPECT_TRUE(h.zoom->activeSelf());
    EXPECT_TRUE(hud.zoomSlide->object().activeSelf());

    aim(enemy, "body");  // too early: the aim step is not showing yet
    frames(2);
    EXPECT_EQ(TutorialScript::aimed, 3);
    EXPECT_FALSE(t.fuck);

    slider(20);  // the zoom control
    seconds(0.3f);
    EXPECT_FALSE(h.zoom->activeSelf());
    EXPECT_TRUE(h.aim->activeSelf());
    EXPECT_TRUE(hud.fireButton->object().activeSelf());
    aim(enemy, "body");
    frames(2);
    EXPECT_EQ(TutorialScript::aimed, 3);
    EXPECT_TRUE(t.fuck);
    seconds(1.05f);
    EXPECT_FALSE(h.aim->activeSelf());
    EXPECT_TRUE(h.shoot->activeSelf());

    ASSERT_TRUE(hud.fireButton->click());
    EXPECT_FALSE(h.shoot->activeSelf());
    EXPECT_FALSE(h.overlay->activeSelf());
}

// Outside mission 1 only the look-around step works; the zoom, aim and
// fire steps test the mission. (The mission scene places the tutorial only
// in mission 1; this one is put up by hand.)
TEST_F(TutorialTest, OutsideTheFirstMissionOnlyTheLookStepRuns) {
    open(2);
    Object& host = scene().create("Tutorial");
    auto& t = host.add<TutorialScript>();
    auto hint = [&](const char* n) {
        Object& o = scene().create(n, &host);
        o.setActive(false);
        return &o;
    };
    t.tutorial = hint("Overlay");
    t.draggingUi = hint("Drag");
    t.draggingUi->setActive(true);
    t.zoomUi = hint("Zoom");
    t.AimUi = hint("Aim");
    t.shootUi = hint("Shoot");
    t.zoomButton = &hud.zoomSlide->object();
    t.shootButton = &hud.fireButton->object();
    frames(1);
    EXPECT_TRUE(t.tutorial->activeSelf()) << "shown in any mission";
    EXPECT_FALSE(hud.fireButton->object().activeSelf());
    t.DraggingStop();
    seconds(3.1f);
    EXPECT_TRUE(t.zoomUi->activeSelf());
    t.ZoomingStop();
    seconds(0.5f);
    EXPECT_TRUE(t.zoomUi->activeSelf()) << "the zoom step is mission 1's";
    EXPECT_EQ(TutorialScript::aimed, 0);
    t.shootUi->setActive(true);
    t.ShootingStop();
    EXPECT_TRUE(t.tutorial->activeSelf());
}

}  // namespace
}  // namespace snipertest
