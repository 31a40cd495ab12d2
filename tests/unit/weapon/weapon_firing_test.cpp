// The rifle's shot: spread, fire modes and what a hit on a person does.
#include "engine/scene/Templates.h"
#include "game/sniper/Raycasting.h"
#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

using game::WeaponBehavior;

// The spray direction's sideways part for a fixed random draw, so that two
// calls with the same seed differ only by the spread and its growth.
float sideways(WeaponBehavior& w) {
    // With the same draw, the sideways part grows in proportion to the spread, so dividing two
    // results cancels the draw and leaves the ratio of the spreads.
    engine::Random::seed(7);
    return w.SprayDirection().x;
}

struct WeaponSetupTest : WeaponFixture {};

TEST_F(WeaponSetupTest, DefaultsClampTheReloadStepAndLeaveTheMagazineEmpty) {
    open(1);
    EXPECT_EQ(w->bulletsPerClip, 30);
    // A step larger than the magazine could not be loaded at once, so the start cuts it down to
    // bulletsPerClip.
    EXPECT_EQ(w->bulletsToReload, 30);  // 50 clamped to the magazine
    EXPECT_EQ(w->ammo, 150);
    EXPECT_EQ(w->bulletsLeft, 0);
    EXPECT_FLOAT_EQ(w->muzzleFlashReduction, 6.5f);
    // The water layer's bit must be clear in liquidMask whatever other layers are set.
    EXPECT_EQ(w->liquidMask & (1 << WeaponBehavior::kWaterLayer), 0);
    EXPECT_FLOAT_EQ(w->recoveryTimeAmt, 0.4f);
}

// Missions 1 and 4 count zero, which is below the two targets an instant kill needs, so their
// first hit on a person goes straight to the kill shot. Opening each mission builds a new scene
// and replaces w.
TEST_F(WeaponSetupTest, TargetCountPerMission) {
    struct Case {
        int mission, targets;
    } cases[] = {{30, 4}, {3, 3}, {7, 2}, {29, 3}, {4, 0}, {1, 0}};
    for (auto c : cases) {
        open(c.mission);
        EXPECT_EQ(w->numberOfTargets, c.targets) << "mission " << c.mission;
    }
}

TEST_F(WeaponSetupTest, MeleeWeaponStartsFull) {
    // A swing delay above zero makes this a melee weapon. It starts with the full 30, where the
    // defaults above start with 0.
    configure = [](WeaponBehavior& w) { w.meleeSwingDelay = 0.2f; };
    open(1);
    EXPECT_EQ(w->bulletsLeft, 30);
}

struct WeaponSpreadTest : WeaponFixture {};

TEST_F(WeaponSpreadTest, GrowthOverAStringOfShots) {
    configure = [](WeaponBehavior& w) { w.shotSpread = 0.1f; };
    open(1);
    // The base is measured before the growth is switched on, so the ratios below show the growth
    // alone. A base of zero would make the division meaningless.
    float base = sideways(*w);
    ASSERT_NE(base, 0.f);
    w->useRecoilIncrease = true;
    // Growth is flat at 1.2 up to four shots and climbs from the fifth. With a spread of 0.1, five
    // shots act like a spread of about 0.152 and eight like about 0.263.
    struct Case {
        int shots;
        float growth;
    } cases[] = {{0, 1.2f}, {4, 1.2f}, {5, 1.5157f}, {6, 1.9332f}, {8, 2.6265f}};
    for (auto c : cases) {
        w->bulletsJustFired = c.shots;
        EXPECT_NEAR(sideways(*w) / base, c.growth, 1e-3f) << c.shots << " shots";
    }
}

TEST_F(WeaponSpreadTest, ZoomCrouchAndSelectableSingleShot) {
    configure = [](WeaponBehavior& w) { w.shotSpread = 0.1f; };
    open(1);
    // The kit's zoom normally follows the scope control; this lets the test set it by hand.
    rig.shooter->followZoomControl = false;
    float base = sideways(*w);
    // Crouching multiplies with the zoom: 1/3 × 0.75 = 0.25. The selectable single shot does not:
    // zoomed it gives 0.2, not 1/3 × 0.5.
    struct Case {
        bool zoomed, crouched, selectableSemi;
        float factor;
    } cases[] = {{true, false, false, 1.f / 3},
                 {true, true, false, 0.25f},
                 {false, true, false, 0.75f},
                 {true, false, true, 0.2f},
                 {false, false, true, 0.5f}};
    for (auto c : cases) {
        rig.shooter->zoomed = c.zoomed;
        rig.body->crouched = c.crouched;
        w->fireModeSelectable = w->semiAuto = c.selectableSemi;
        EXPECT_NEAR(sideways(*w) / base, c.factor, 1e-4f)
            << "zoomed " << c.zoomed << " crouched " << c.crouched << " semi " << c.selectableSemi;
    }
}

struct WeaponFireModeTest : WeaponFixture {
    // The defaults leave the magazine empty, so it is filled before the rifle starts. The test's
    // own settings run last and can override the ones here. settle() then waits out the time after
    // the load.
    void loaded(std::function<void(WeaponBehavior&)> more) {
        configure = [more](WeaponBehavior& w) {
            w.bulletsLeft = 30;
            w.fireRate = 0.1f;
            more(w);
        };
        open(1);
        settle();
    }
    // Counts shots by what left the magazine, so it holds as long as no reload happens meanwhile.
    // The two frames after letting go make the rifle see the release, so that the next call is a
    // new press.
    int shotsWhileHeld(float s) {
        int before = w->bulletsLeft;
        rig.input->fireHold = true;
        seconds(s);
        rig.input->fireHold = false;
        frames(2);
        return before - w->bulletsLeft;
    }
};

TEST_F(WeaponFireModeTest, SingleShotFiresOncePerPress) {
    loaded([](WeaponBehavior& w) { w.semiAuto = true; });
    // At 0.1 s a shot, automatic fire would spend about 15 rounds in this time. The second call
    // shows that letting go allows the next shot.
    EXPECT_EQ(shotsWhileHeld(1.5f), 1);
    EXPECT_EQ(shotsWhileHeld(0.2f), 1);
}

TEST_F(WeaponFireModeTest, BurstFiresItsShotsAndStops) {
    loaded([](WeaponBehavior& w) { w.burstFire = true; });
    EXPECT_EQ(shotsWhileHeld(1.5f), 3);
    // The counter must return to zero, or the second burst would be cut short.
    EXPECT_EQ(w->burstShotsFired, 0);
    EXPECT_EQ(shotsWhileHeld(1.5f), 3);
}

TEST_F(WeaponFireModeTest, AutomaticFiresAtItsRate) {
    loaded([](WeaponBehavior&) {});
    int n = shotsWhileHeld(1.0f);
    // The sound is scheduled up to one shot ahead, so a string may start one shot early.
    EXPECT_GE(n, 10);
    // Shots at 0, 0.1 and so on up to 1.0 s make 11 at most, and the early one makes 12.
    EXPECT_LE(n, 12);
}

TEST_F(WeaponFireModeTest, ShotSoundsAlternateTwoSourcesAndPlayAtOnceInSlowMotion) {
    loaded([](WeaponBehavior& w) {
        w.semiAuto = true;
        // The clip has to last longer than the 0.2 s between the shots, or the first source would
        // already be silent when the second shot is checked.
        w.fireSnd = std::make_shared<engine::AudioClip>(
            engine::AudioClip{"testShot", std::vector<float>(44100, 0.1f)});
    });
    auto shoot = [this] {
        rig.input->fireHold = true;
        frames(1);
        rig.input->fireHold = false;
        frames(1);
    };
    ASSERT_TRUE(w->autoFireAsource1 && w->autoFireAsource2);
    shoot();
    // The first shot of a fresh rifle goes to the second source, and the two take turns from
    // there.
    EXPECT_TRUE(w->autoFireAsource2->isPlaying());
    EXPECT_FALSE(w->autoFireAsource1->isPlaying());
    seconds(0.2f);
    shoot();
    EXPECT_TRUE(w->autoFireAsource1->isPlaying()) << "the second shot takes the other source";
    EXPECT_TRUE(w->autoFireAsource2->isPlaying()) << "and does not cut off the first";
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    int scheduled = 0;
    for (auto& e : rec->events())
        if (e.clip == "testShot" && e.kind == engine::AudioEvent::Kind::Scheduled) scheduled++;
    EXPECT_EQ(scheduled, 2);
    engine::Time::setTimeScale(0.5f);
    // At half speed these 24 frames are 0.2 s of game time, still longer than the fire rate of 0.1
    // s. The shot is played at once here because a start time planned ahead would not fit the
    // slowed game.
    seconds(0.4f);
    shoot();
    EXPECT_EQ(rec->last("testShot")->kind, engine::AudioEvent::Kind::OneShot);
}

TEST_F(WeaponFireModeTest, BarrelSmokesFromTheThirdShotOfAString) {
    engine::ParticleSystem* smoke = nullptr;
    // The lambda keeps a reference to a local variable, which is fine because the scene build runs
    // it inside loaded(), before this test returns.
    loaded([&smoke](WeaponBehavior& w) {
        w.semiAuto = true;
        w.fireRate = 0.1f;
        Object& muzzle = w.object().scene().create("Muzzle", &w.object());
        muzzle.add<engine::MeshRenderer>();
        w.muzzleFlash = &muzzle;
        smoke = &w.object().scene().create("Smoke").add<engine::ParticleSystem>();
        w.barrelSmokeParticles = smoke;
        w.barrelSmokeShots = 3;
        w.barrelSmokeDuration = 1;  // above the 0.45 s wait, or it never shows
    });
    // One shot takes 7 frames, about 0.117 s. That is longer than the fire rate of 0.1 s, so every
    // press fires, and shorter than the 0.3 s that would end the string.
    auto shot = [this] {
        rig.input->fireHold = true;
        frames(1);
        rig.input->fireHold = false;
        frames(6);
    };
    shot();
    shot();
    EXPECT_FALSE(w->barrelSmokeActive);
    shot();
    EXPECT_TRUE(w->barrelSmokeActive);
    EXPECT_EQ(smoke->particleCount(), 0) << "it waits 0.45 s";
    seconds(0.6f);
    EXPECT_GT(smoke->particleCount(), 0);
    // By now 102 frames, 1.7 s, have passed since the third shot, which is more than the smoke's
    // duration of 1 s.
    seconds(1);
    EXPECT_FALSE(w->barrelSmokeActive);
    // A new string (after fireRate + 0.2 s) counts from the start again.
    shot();
    EXPECT_EQ(w->bulletsJustFired, 1);
    EXPECT_FALSE(w->barrelSmokeActive);
}

TEST_F(WeaponFireModeTest, ButtonCyclesSingleBurstAutomatic) {
    loaded([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.burstAndAuto = true;
        w.semiAuto = true;
    });
    // The second frame checks that one press moves a single step: the mode must not change again
    // after the frame that took the press.
    auto press = [this] {
        rig.input->fireModePress = true;
        frames(1);
        frames(1);
    };
    press();
    EXPECT_FALSE(w->semiAuto);
    EXPECT_TRUE(w->burstFire);
    press();
    EXPECT_FALSE(w->semiAuto);
    EXPECT_FALSE(w->burstFire);
    EXPECT_FLOAT_EQ(w->muzzleFlashReduction, 3.5f);
    press();
    EXPECT_TRUE(w->semiAuto);
    EXPECT_FALSE(w->burstFire);
    // Without burst-and-auto: single <-> automatic.
    w->burstAndAuto = false;
    press();
    EXPECT_FALSE(w->semiAuto);
    EXPECT_FALSE(w->burstFire);
    press();
    EXPECT_TRUE(w->semiAuto);
}

TEST_F(WeaponFireModeTest, NoShotDuringTheDrawOrWhileTheViewRotates) {
    loaded([](WeaponBehavior& w) { w.semiAuto = true; });
    rig.cameraControl->rotating = true;
    EXPECT_EQ(shotsWhileHeld(0.3f), 0);
    rig.cameraControl->rotating = false;
    rig.weaponManager->weapons = {&w->object()};
    // The list has to hold the rifle before it can be selected by its index. The 20 frames of the
    // next call end at 0.33 s, inside the draw; with the 30 after them, 0.83 s have passed and the
    // rifle is up.
    rig.weaponManager->selectWeapon(0);  // a draw of readyTime 0.6 s
    EXPECT_EQ(shotsWhileHeld(0.3f), 0);
    seconds(0.5f);
    EXPECT_EQ(shotsWhileHeld(0.1f), 1);
}

// A press that comes while the rifle is still coming up is not spent on
// nothing: held on, it fires once the rifle is ready, and only once.
TEST_F(WeaponFireModeTest, SingleShotPressHeldIntoTheDrawFiresWhenTheRifleIsUp) {
    loaded([](WeaponBehavior& w) { w.semiAuto = true; });
    rig.weaponManager->weapons = {&w->object()};
    struct Case {
        float intoTheDraw, held;
        int shots;
    } cases[] = {
        {0.5f, 0.25f, 1},  // the fire button's hold outlasts the draw's last 0.1 s
        {0.1f, 1.5f, 1},   // held through the whole draw and long after
        {0.1f, 0.25f, 0},  // let go while the rifle is still coming up
    };
    // The draw ends after 36 frames. The first press lasts from frame 30 to 45 and fires in
    // between; the second, from 6 to 96, fires once; the third ends at frame 21, too early. The
    // closing 1.5 s lets the draw finish before the next case.
    for (auto c : cases) {
        rig.weaponManager->selectWeapon(0);  // a draw of readyTime 0.6 s
        seconds(c.intoTheDraw);
        EXPECT_EQ(shotsWhileHeld(c.held), c.shots) << c.intoTheDraw << " s into the draw, held " << c.held;
        seconds(1.5f);
    }
}

struct WeaponHitTest : WeaponFixture {};

TEST_F(WeaponHitTest, InstantKillsWhileTwoOrMoreAreLeftThenTheKillShot) {
    int spawned = 0;
    // The template makes a plain object and counts it. Nothing flies or kills, so the last target
    // stays alive and the rifle's own part can be checked.
    engine::registerTemplate("TestKillShot", [&spawned](Scene& s) -> Object& {
        spawned++;
        return s.create("KillShotCopy");
    });
    configure = [](WeaponBehavior& w) { w.bullet = "TestKillShot"; };
    open(3);
    w->bulletPoint = &scene().create("BulletPoint");
    ASSERT_EQ(w->numberOfTargets, 3);
    auto& a = person("a", 20);
    auto& b = person("b", 25);
    auto& c = person("c", 30);
    // Hits are handed straight to HitObject, without aiming or running frames, so the count
    // changes through these calls alone: 3 to 2 for the first person, then 2 to 1 for the second.
    w->HitObject(hitOn(*scene().find("a_head")), Vec3(0, 0, 1));
    EXPECT_TRUE(a.dead);
    EXPECT_TRUE(game::Raycasting::headShot);
    EXPECT_EQ(w->numberOfTargets, 2);
    w->HitObject(hitOn(*scene().find("a_body")), Vec3(0, 0, 1));  // already down: no target
    EXPECT_EQ(w->numberOfTargets, 2);
    w->HitObject(hitOn(*scene().find("b_body")), Vec3(0, 0, 1));
    EXPECT_TRUE(b.dead);
    // No frame has run since the head shot, so it is a later body hit that cleared the flag.
    EXPECT_FALSE(game::Raycasting::headShot);
    EXPECT_EQ(w->numberOfTargets, 1);
    EXPECT_FALSE(WeaponBehavior::lastBullet);
    // A body already down does not take the kill shot meant for the last one.
    w->HitObject(hitOn(*scene().find("a_head")), Vec3(0, 0, 1));
    EXPECT_FALSE(WeaponBehavior::lastBullet);
    EXPECT_EQ(spawned, 0);
    w->HitObject(hitOn(*scene().find("c_body")), Vec3(0, 0, 1));
    EXPECT_FALSE(c.dead);  // the kill shot does it
    EXPECT_TRUE(WeaponBehavior::lastBullet);
    // The kill shot is given the part that was hit, not the person above it, together with the
    // exact point of the hit.
    EXPECT_EQ(WeaponBehavior::enemy.get(), scene().find("c_body"));
    EXPECT_EQ(WeaponBehavior::hitPoint, scene().find("c_body")->transform().position());
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(w->firefx->mute);
    // The rifle's own sound stays muted for about 2 s to leave room for the kill shot. Time is not
    // slowed here, so 126 frames are 2.1 s of game time.
    seconds(2.1f);
    EXPECT_FALSE(w->firefx->mute);
}

// Mission 4 counts no targets, so a hit on a person would start the kill shot here. A collider
// tagged "Detection" must not.
TEST_F(WeaponHitTest, OtherTagsDoNothing) {
    open(4);
    Object& d = scene().create("Detector");
    d.tag = "Detection";
    d.add<engine::BoxCollider>();
    w->HitObject(hitOn(d), Vec3(0, 0, 1));
    EXPECT_FALSE(WeaponBehavior::lastBullet);
}

// This goes the whole way from the trigger through the ray to the hit. Mission 3 has three
// targets, so the person dies at once instead of waiting for the kill shot.
TEST_F(WeaponHitTest, AShotRayFindsThePersonAhead) {
    configure = [](WeaponBehavior& w) {
        w.bulletsLeft = 5;
        w.semiAuto = true;
    };
    open(3);
    auto& a = person("a", 15);
    settle();
    rig.mouseLook->lookAt(scene().find("a_body")->transform().position());
    // The view needs a frame to turn before the trigger is pulled, or the ray would leave in the
    // old direction.
    frames(1);
    rig.input->fireHold = true;
    frames(2);
    EXPECT_EQ(w->bulletsLeft, 4);
    EXPECT_TRUE(a.dead);
    EXPECT_EQ(w->numberOfTargets, 2);
}

}  // namespace
}  // namespace weapontest
