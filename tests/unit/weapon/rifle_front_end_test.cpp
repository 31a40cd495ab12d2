// The whole rifle front end as the mission scene builds it: scope button,
// fire button, instant kills while two or more targets are left, and the
// kill shot on the last one.
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

using game::ScopeFireControls;
using game::WeaponBehavior;

// These tests build their own scene instead of calling open(), so the inherited w and rig stay
// unset and rifle and controls take their place. Shots go through the button's click, so the path
// from HUD to hit is covered as a whole.
struct RifleFrontEnd : WeaponFixture {
    game::ScopeFireControls* controls = nullptr;
    WeaponBehavior* rifle = nullptr;

    // The three preferences must be stored before the scene loads, because the load reads them.
    // City 2 keeps the rifle named by gun; a city of 1 or less would draw a random one. The fatal
    // assertion needs a void function and leaves just this helper, not the test that called it.
    void openMission(int mission, int gun) {
        engine::Prefs::setInt("currentmission", mission);
        engine::Prefs::setInt("city", 2);
        engine::Prefs::setInt("ingamesniper", gun);
        rt.scenes().clearSceneList();
        rt.scenes().addScene(6, "MissionStandIn", [](Scene& s) {
            scenes::SniperHud hud;
            Object& canvas = s.create("HUD");
            canvas.tag = "canvas";
            canvas.add<engine::Canvas>();
            hud.canvas = &canvas;
            hud.fireButton = &s.create("FireButton", &canvas).add<engine::Button>();
            hud.touch = &s.create("Touch", &canvas);
            scenes::buildRiflePlayer(s, hud);
        });
        rt.scenes().loadScene(6);
        frames(1);
        controls = scene().findComponent<ScopeFireControls>();
        // The scene may hold several rifles, so the one whose object is active in the hierarchy is
        // taken as the equipped one.
        for (auto* w : scene().findComponents<WeaponBehavior>())
            if (w->object().activeInHierarchy()) rifle = w;
        ASSERT_NE(rifle, nullptr);
        scene().findComponent<kit::InputLayer>()->keyboard = false;
    }
    // The search includes inactive objects because the scope and fire buttons are hidden during
    // parts of these tests.
    Object* obj(const char* name) {
        Object* o = scene().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    kit::MouseLook& look() { return *scene().findComponent<kit::MouseLook>(); }
    // One frame lets the new view direction take effect before the click. The 24 frames after it
    // cover the button's short hold and the shot, but not the alarm, which comes a full second
    // after the press.
    void shootAt(Object& part) {
        look().lookAt(part.transform().position());
        frames(1);
        obj("FireButton")->get<engine::Button>()->click();
        seconds(0.4f);
    }
};

TEST_F(RifleFrontEnd, MissionThreeTwoInstantKillsThenTheKillShot) {
    openMission(3, 3);
    EXPECT_EQ(rifle->numberOfTargets, 3);
    EXPECT_FALSE(obj("FireButton")->activeSelf()) << "hidden while the scope is down";
    auto& a = person("t1", 40, -6);
    auto& b = person("t2", 50, 4);
    auto& c = person("t3", 60, 10);
    seconds(2.5f);
    obj("ScopeButton")->get<engine::Button>()->click();
    EXPECT_TRUE(ScopeFireControls::zooming);
    EXPECT_TRUE(obj("FireButton")->activeSelf());
    shootAt(*scene().find("t1_head"));
    EXPECT_TRUE(a.dead);
    EXPECT_TRUE(game::Raycasting::headShot);
    seconds(0.7f);  // the marksman's rifle is slow
    shootAt(*scene().find("t2_body"));
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(rifle->numberOfTargets, 1);
    // The first shot's alarm is meant here: 24 + 42 + 1 + 24 = 91 frames, about 1.5 s, have passed
    // since its click, against 0.4 s since the second one.
    EXPECT_TRUE(game::Player_Controller::chaosNow) << "the alarm follows a second after a shot";
    seconds(0.7f);
    shootAt(*scene().find("t3_body"));
    EXPECT_TRUE(WeaponBehavior::lastBullet);
    EXPECT_FALSE(c.dead) << "the kill shot is on its way";
    EXPECT_LT(engine::Time::timeScale(), 0.01f);
    // The flight is slowed down, so it takes many frames. The limit of 3000 turns a bullet that
    // never arrives into a failed check instead of an endless loop.
    for (int i = 0; i < 3000 && !c.dead; ++i) frames(1);
    EXPECT_TRUE(c.dead);
    EXPECT_FALSE(game::KillShotBullet::headShot);
    // At a scale of 0.06, 0.1 s of game time lasts about 1.67 s, or 100 frames, so 150 frames are
    // enough to see it end.
    seconds(2.5f);  // the ragdoll's slow motion: 0.1 s at 0.06
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(RifleFrontEnd, MissionOneHintsFollowTheControls) {
    openMission(1, 1);
    // Standing 20 m to the side at 50 m, the enemy is outside the first aim, so the first hint
    // stays up until the test turns the view.
    auto& enemy = person("enemy", 50, 20);
    EXPECT_TRUE(game::TutorialController::getEnemy);
    EXPECT_FALSE(obj("ScopeButton")->activeSelf());
    seconds(2.5f);
    look().lookAt(scene().find("enemy_body")->transform().position());
    frames(2);
    ASSERT_TRUE(obj("ScopeButton")->activeSelf());
    obj("ScopeButton")->get<engine::Button>()->click();
    frames(2);
    EXPECT_FALSE(obj("ScopeButton")->activeSelf());
    // The hint between scoping in and firing stays for about half a second; the fire request comes
    // after it.
    seconds(0.6f);
    EXPECT_TRUE(game::TutorialController::getFire);
    shootAt(*scene().find("enemy_body"));
    EXPECT_FALSE(obj("RifleTutorial")->activeSelf());
    EXPECT_TRUE(WeaponBehavior::lastBullet) << "mission 1 has one target: the kill shot";
    for (int i = 0; i < 3000 && !enemy.dead; ++i) frames(1);
    EXPECT_TRUE(enemy.dead);
}

// The keyboard works the on-screen buttons: a tap of Z raises or lowers the
// scope, a tap of Space is a press of the fire button (held briefly, alarm
// a second later), and each key does only what its button could do then.
TEST_F(RifleFrontEnd, ZAndSpaceAreTheScopeAndFireButtons) {
    openMission(3, 3);
    scene().findComponent<kit::InputLayer>()->keyboard = true;
    auto& a = person("t1", 40, -6);
    seconds(2.5f);
    look().lookAt(scene().find("t1_body")->transform().position());
    // Two frames let the queued tap be read and its effect on the button show.
    auto tap = [&](engine::Key k) {
        engine::Input::queueKeyTap(k);
        frames(2);
    };
    int before = rifle->bulletsLeft;
    tap(engine::Key::Space);
    seconds(0.5f);
    EXPECT_EQ(rifle->bulletsLeft, before) << "no fire button while the scope is down";
    tap(engine::Key::Z);
    EXPECT_TRUE(ScopeFireControls::zooming) << "a tap keeps the scope up";
    seconds(0.5f);
    EXPECT_TRUE(scene().findComponent<kit::ShooterPlayer>()->zoomed);
    tap(engine::Key::Space);
    seconds(0.4f);
    EXPECT_EQ(rifle->bulletsLeft, before - 1);
    EXPECT_TRUE(a.dead);
    seconds(1);
    EXPECT_TRUE(game::Player_Controller::chaosNow) << "a keyboard shot raises the alarm like the button";
    tap(engine::Key::Z);
    EXPECT_FALSE(ScopeFireControls::zooming);
    // Time stopped (the pause panel): the keys press nothing.
    seconds(0.6f);
    // The 0.6 s since the last tap outlasts the scope button's 0.5 s guard against double taps, so
    // the stopped time alone accounts for the scope staying down.
    engine::Time::setTimeScale(0);
    tap(engine::Key::Z);
    EXPECT_FALSE(ScopeFireControls::zooming);
    engine::Time::setTimeScale(1);
}

}  // namespace
}  // namespace weapontest
