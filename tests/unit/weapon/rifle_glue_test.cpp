// The rifle front end's glue: the on-screen fire and scope buttons, the kill
// shot, the first-mission hints, the choice of rifle and the nine rifles.
#include <set>

#include "engine/scene/Templates.h"
#include "engine/ui/Widgets.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "game/weapon/WeaponsController.h"
#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

using game::KillShotBullet;
using game::ScopeFireControls;
using game::TutorialController;
using game::WeaponBehavior;

// The controls get a bare object as their fire button, and the tests call their methods directly.
// That leaves the HUD out and keeps the checks on the flags, the button's visibility and the
// timing.
struct RifleScopeFireTest : WeaponFixture {
    ScopeFireControls* c = nullptr;
    Object* fireButton = nullptr;
    void openWithButtons(int mission) {
        // The objects are made inside the scene build so that shootingButton is set before the
        // controls start, which is when they hide it. Opening again replaces both pointers with
        // those of the new scene.
        configure = [this](WeaponBehavior& w) {
            Scene& s = w.scene();
            fireButton = &s.create("FireButton");
            c = &s.create("Controls").add<ScopeFireControls>();
            c->shootingButton = fireButton;
        };
        open(mission);
    }
};

TEST_F(RifleScopeFireTest, StartHidesTheFireButtonAndMarksMultiTargetMissions) {
    // Both flags are static and outlive a scene, so they are raised here to show that starting the
    // controls lowers them again.
    game::Player_Controller::chaosNow = true;
    ScopeFireControls::zooming = true;
    openWithButtons(30);
    EXPECT_FALSE(fireButton->activeSelf());
    EXPECT_FALSE(ScopeFireControls::zooming);
    EXPECT_FALSE(game::Player_Controller::chaosNow);
    EXPECT_TRUE(c->zoomOut);
    openWithButtons(4);
    EXPECT_FALSE(c->zoomOut);
}

TEST_F(RifleScopeFireTest, ScopeToggleIsGuardedAgainstDoubleTaps) {
    openWithButtons(1);
    c->ZoomGun();
    frames(5);
    c->ZoomGun();  // within 0.5 s: ignored
    EXPECT_TRUE(ScopeFireControls::zooming);
    EXPECT_TRUE(fireButton->activeSelf());
    frames(1);
    EXPECT_TRUE(rig.shooter->zoomed) << "the kit's zoom follows the scope button";
    // With the frames already run, 36 frames or 0.6 s have passed since the first toggle, which is
    // beyond the 0.5 s guard.
    seconds(0.5f);
    c->ZoomGun();
    EXPECT_FALSE(ScopeFireControls::zooming);
    EXPECT_FALSE(fireButton->activeSelf());
}

TEST_F(RifleScopeFireTest, FirePressHoldsFireBrieflyAndRaisesTheAlarmASecondLater) {
    openWithButtons(1);
    c->Shootgun();
    // The kit's input layer reads the static shoot flag through the connection the glue makes when
    // it wakes, so a press of the button counts as a held trigger.
    EXPECT_TRUE(rig.input->fireHeld());
    seconds(0.2f);
    EXPECT_TRUE(ScopeFireControls::shoot);
    // The hold must end between 12 and 18 frames after the press, that is between 0.2 and 0.3 s.
    // The last wait brings the total to 63 frames, 1.05 s, just past the alarm's one second.
    seconds(0.1f);
    EXPECT_FALSE(ScopeFireControls::shoot);
    EXPECT_FALSE(rig.input->fireHeld());
    EXPECT_FALSE(game::Player_Controller::chaosNow);
    seconds(0.75f);
    EXPECT_TRUE(game::Player_Controller::chaosNow);
}

// The kill shot is tested apart from the rifle: each test spawns the bullet itself. The marker and
// the HUD canvas are added after open() so that they belong to the loaded scene, where the bullet
// looks for them.
struct RifleKillShotTest : WeaponFixture {
    Object* marker = nullptr;
    void SetUp() override {
        WeaponFixture::SetUp();
        open(4);
        scenes::registerKillShotTemplate();
        marker = &scene().create("Marker");
        marker->tag = "target";
        Object& hud = scene().create("HUD");
        hud.tag = "canvas";
        hud.add<engine::Canvas>();
    }
    // The target travels in WeaponBehavior's static hitPoint and enemy, so both must be set before
    // the bullet is made. The rotation points its flight from the start position to the middle of
    // the part.
    KillShotBullet& fireAt(Object& part,
                           Vec3 from = Vec3(0, 1.6f, 1)) {  // at the muzzle, clear of the player
        WeaponBehavior::hitPoint = part.transform().position();
        WeaponBehavior::enemy = &part;
        Object& b = scene().instantiate(scenes::kKillShotTemplate, from,
                                        engine::lookRotation(WeaponBehavior::hitPoint - from));
        return *b.get<KillShotBullet>();
    }
};

TEST_F(RifleKillShotTest, FliesInSlowMotionAndKillsOnContact) {
    auto& p = person("victim", 20);
    Object& head = *scene().find("victim_head");
    auto& k = fireAt(head);
    frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.008f);
    // During the flight the marker rides on the part that was aimed at and the HUD is hidden. Both
    // are undone on contact, as the checks after the loop show.
    EXPECT_EQ(marker->transform().parent(), &head.transform());
    EXPECT_FALSE(scene().find("HUD")->get<engine::Canvas>()->enabled());
    EXPECT_TRUE(k.bulletCamera->getBool("switch")) << "20 m: the close-range camera move";
    for (int i = 0; i < 2000 && !p.dead; ++i) frames(1);
    EXPECT_TRUE(p.dead);
    EXPECT_TRUE(KillShotBullet::headShot);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(k.enabled());
    EXPECT_TRUE(scene().find("HUD")->get<engine::Canvas>()->enabled());
    EXPECT_EQ(marker->transform().parent(), nullptr);
    // The ragdoll push: 0.2 s later, if the controller has released the ragdoll.
    game::CharacterGenericHandler::ragDollActivated = true;
    // This rig has no controller to release the ragdoll, so the test raised the flag by hand.
    // After 15 frames, 0.25 s, the push has used the flag up and started a second, milder slow
    // motion.
    seconds(0.25f);
    EXPECT_FALSE(game::CharacterGenericHandler::ragDollActivated);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.06f);
    // The 0.1 s of game time at 0.06 takes about 100 frames, well within the limit of 300.
    for (int i = 0; i < 300 && engine::Time::timeScale() != 1; ++i) frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(RifleKillShotTest, FarShotKeepsTheFollowCamera) {
    person("far", 45);
    // At 45 m the camera keeps following, while the 20 m shot above switches it; the boundary lies
    // somewhere between and is not pinned down here.
    auto& k = fireAt(*scene().find("far_body"));
    frames(1);
    EXPECT_FALSE(k.bulletCamera->getBool("switch"));
}

TEST_F(RifleKillShotTest, AnythingButAPersonOnlyBringsTheHudBack) {
    auto& k = fireAt(*scene().find("Marker"));
    engine::Collision c;
    Object& wall = scene().create("Wall");
    c.other = &wall;
    // The collision is handed over directly, so the result does not depend on the flight. With a
    // wall that is no part of a person, the bullet stays enabled and visible, unlike after a kill.
    k.onCollisionEnter(c);
    EXPECT_TRUE(scene().find("HUD")->get<engine::Canvas>()->enabled());
    EXPECT_TRUE(k.enabled());
    EXPECT_TRUE(k.bulletObj->activeSelf());
}

// The tutorial runs on static flags: its requests (getEnemy, getAim, getFire) and the scope and
// fire flags of ScopeFireControls. There are no real buttons here, so the tests set those flags
// themselves and watch which objects are shown.
struct RifleTutorialTest : WeaponFixture {
    TutorialController* t = nullptr;
    Object *overlay = nullptr, *aimEnemy = nullptr, *zoomGun = nullptr, *targeted = nullptr,
           *fireGun = nullptr, *fireB = nullptr, *zoomB = nullptr, *hand = nullptr, *touch = nullptr;
    void openTutorial(int mission) {
        // The rifle glue connects the kit's input layer to the tutorial's
        // flags when it wakes; this rig has no glue, so connect it here
        // rather than lean on a test that ran before in the same process.
        ScopeFireControls::connectKitInput();
        configure = [this](WeaponBehavior& w) {
            Scene& s = w.scene();
            // Hints start hidden and buttons start shown, the opposite of what the first mission
            // should make of them, so a passing check means the tutorial changed them.
            auto hidden = [&s](const char* n) {
                Object& o = s.create(n);
                o.setActive(false);
                return &o;
            };
            overlay = hidden("Tutorial");
            aimEnemy = hidden("AimEnemy");
            zoomGun = hidden("ZoomHint");
            targeted = hidden("Targeted");
            fireGun = hidden("FireHint");
            fireB = &s.create("FireB");
            zoomB = &s.create("ZoomB");
            hand = &s.create("Hand");
            touch = &s.create("Touch");
            t = &s.create("TutorialController").add<TutorialController>();
            t->mainTutorial = overlay;
            t->aimEnemy = aimEnemy;
            t->zoomGun = zoomGun;
            t->targeted = targeted;
            t->fireGun = fireGun;
            t->fireB = fireB;
            t->zoomB = zoomB;
            t->handanim = hand;
            t->touchRegion = touch;
        };
        open(mission);
    }
};

TEST_F(RifleTutorialTest, StepsAdvanceInOrderOnTheRiflesReports) {
    openTutorial(1);
    // With 12 m to the side at 30 m ahead, the enemy is about 22 degrees off the first line of
    // sight.
    auto& enemy = person("enemy", 30, 12);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(aimEnemy->activeSelf());
    EXPECT_FALSE(fireB->activeSelf());
    EXPECT_FALSE(zoomB->activeSelf());
    EXPECT_TRUE(TutorialController::getEnemy);
    // Fire and zoom before they are asked for report nothing.
    rig.input->fireHold = true;
    frames(1);
    rig.input->fireHold = false;
    EXPECT_FALSE(TutorialController::fireDetected);
    // The hand animation goes away with time alone, but the enemy step waits for the aim however
    // long that takes.
    seconds(3);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(TutorialController::getEnemy) << "still looking away";
    rig.mouseLook->lookAt(scene().find("enemy_body")->transform().position());
    frames(3);
    EXPECT_FALSE(TutorialController::getEnemy);
    EXPECT_TRUE(TutorialController::getAim);
    EXPECT_TRUE(zoomB->activeSelf());
    EXPECT_TRUE(zoomGun->activeSelf());
    EXPECT_FALSE(aimEnemy->activeSelf());
    EXPECT_FALSE(touch->activeSelf());
    ScopeFireControls::zooming = true;  // the scope button
    frames(2);
    EXPECT_FALSE(TutorialController::getAim);
    EXPECT_FALSE(zoomB->activeSelf()) << "stays scoped for the tutorial shot";
    EXPECT_TRUE(targeted->activeSelf());
    EXPECT_TRUE(touch->activeSelf());
    EXPECT_FALSE(fireB->activeSelf());
    // The 33 frames outlast the "targeted" hint. The fire button appears with the fire hint and
    // not before, so the player cannot shoot ahead of the steps.
    seconds(0.55f);
    EXPECT_FALSE(targeted->activeSelf());
    EXPECT_TRUE(fireGun->activeSelf());
    EXPECT_TRUE(fireB->activeSelf());
    EXPECT_TRUE(TutorialController::getFire);
    // The shoot flag reaches the tutorial through the kit's input layer, the same way as a real
    // press of the fire button.
    ScopeFireControls::shoot = true;
    frames(2);
    EXPECT_FALSE(TutorialController::getFire);
    EXPECT_FALSE(fireGun->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    (void)enemy;
}

TEST_F(RifleTutorialTest, OtherMissionsOnlyShowTheButtons) {
    openTutorial(3);
    EXPECT_TRUE(fireB->activeSelf());
    EXPECT_TRUE(zoomB->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(TutorialController::getEnemy);
}

struct RifleChoiceTest : WeaponFixture {
    // The index is the rifle's number, 1 to 9; slot 0 is there so that no offset is needed.
    std::array<Object*, 10> rifles{};
    // A city of 0 leaves the stored value alone, which lets a test set it separately.
    void openRifles(int city, int gun) {
        if (city) engine::Prefs::setInt("city", city);
        engine::Prefs::setInt("ingamesniper", gun);
        rt.scenes().clearSceneList();
        rt.scenes().addScene(6, "Rifles", [this](Scene& s) {
            rig = scenes::buildRifleRig(s);
            rifles = scenes::buildRifleObjects(s, rig.weapons);
        });
        rt.scenes().loadScene(6);
        frames(1);
    }
    // Returns -1 when no rifle is active and 99 when more than one is. With 2 and 5 both active,
    // found goes from -1 to 2 and then to 99, which matches no expected number.
    int activeGun() {
        int found = -1;
        for (int i = 0; i < 10; ++i)
            if (rifles[i]->activeSelf()) found = found == -1 ? i : 99;
        return found;
    }
};

TEST_F(RifleChoiceTest, EquippedRifleOrARandomOneOfTheFirstFour) {
    openRifles(2, 3);
    EXPECT_EQ(activeGun(), 3);
    EXPECT_EQ(engine::Prefs::getInt("ingamesniper"), 3);
    openRifles(2, 0);
    EXPECT_EQ(activeGun(), -1);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        engine::Prefs::setInt("city", 1);  // 1 or less draws
        // Asking for rifle 9 makes the draw visible: a stored number from 1 to 4 can then only
        // come from the draw, which also writes its choice back to the preferences.
        openRifles(0, 9);
        int g = engine::Prefs::getInt("ingamesniper");
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 4);
        EXPECT_EQ(activeGun(), g);
        drawn.insert(g);
    }
    // If the four are equally likely, the chance that 40 draws miss one of them is about 4 ×
    // 0.75^40, or 0.00004.
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(RifleChoiceTest, NineRiflesShootDifferently) {
    openRifles(2, 5);
    // A set drops equal entries, so nine entries mean that no two rifles share all four values.
    // Two rifles may still agree on some of them.
    std::set<std::tuple<float, int, float, float>> feel;
    for (int id = 1; id <= 9; ++id) {
        auto* w = rifles[id]->get<WeaponBehavior>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->weaponNumber, id);
        // This holds for the rifles that are not equipped too.
        EXPECT_EQ(w->bulletsLeft, w->bulletsPerClip) << "a full magazine at the start";
        ASSERT_TRUE(w->fireSnd);
        feel.insert({w->fireRate, w->bulletsPerClip, w->shotSpread, w->kickUp});
    }
    EXPECT_EQ(feel.size(), 9u);
    // The equipped rifle fires from its muzzle, where the kill shot starts.
    auto* w = rifles[5]->get<WeaponBehavior>();
    EXPECT_TRUE(w->bulletPoint);
    EXPECT_EQ(w->bullet, scenes::kKillShotTemplate);
}

}  // namespace
}  // namespace weapontest
