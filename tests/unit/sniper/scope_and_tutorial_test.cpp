// The scope overlay choice, the zoom clicks, the follow camera, and the
// first mission's hints for the sniper view.
#include <glm/geometric.hpp>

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

// Zooming in over ten frames clicks ten times. Closing the scope clicks out
// twice: the slider's 30 reaches the zoomed camera for one frame, then 57.
TEST_F(ScopeTest, TheZoomClicksOncePerFrameOfChange) {
    open(2);
    slider(28);
    seconds(0.5f);
    const int in = starts("zoomIn");
    EXPECT_EQ(in, 1) << "the view narrows from 57 to 28";
    for (int v = 27; v >= 18; --v) {
        slider(static_cast<float>(v));
        frames(1);
    }
    EXPECT_EQ(starts("zoomIn"), in + 10);
    EXPECT_EQ(starts("zoomOut"), 0);
    frames(5);
    EXPECT_EQ(starts("zoomIn"), in + 10) << "no change, no click";
    slider(30);
    seconds(0.2f);
    EXPECT_EQ(starts("zoomOut"), 2);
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
