// The aim ray and the bullet camera: instant kills while two or more targets
// are left, the bullet camera for the last (the time-scale ramp down and
// back, the damage at impact, the reload 1.5 s later), head-shot flags, the
// civilian, misses, and the scripted marksman's aim on a walking person.
#include <glm/geometric.hpp>

#include <algorithm>

#include "game/mission/DoNotKillCafcs.h"
#include "game/tutorial/TutorialScript.h"
#include "tests/unit/sniper/SniperFixture.h"

namespace snipertest {
namespace {

using game::Action_Bullet;
using game::Player_Controller;
using game::Raycasting;

using AimRayTest = SniperFixture;

// Fires and waits until the shot has left and one physics step has seen it.
void shoot(SniperFixture& f) {
    int before = SniperFixture::starts("shot");
    f.fire();
    f.until([&] { return SniperFixture::starts("shot") > before; }, 30);
    f.until([] { return !Player_Controller::shootNow; }, 5);
}

void waitReady(SniperFixture& f) {
    ASSERT_TRUE(f.until([&] { return f.view().ready; }, 60 * 5));
}

TEST_F(AimRayTest, TargetCountsPerMission) {
    struct Case {
        int mission, targets;
    };
    const Case cases[] = {{1, 0},  {2, 0},  {3, 3},  {4, 0},  {7, 2},
                          {13, 3}, {24, 0}, {29, 3}, {30, 5}, {31, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Raycasting::targetsOf(c.mission), c.targets) << "mission " << c.mission;
    open(30);
    EXPECT_EQ(Raycasting::numberOfTargets, 5) << "set when the aim ray starts";
}

// Mission 3: three targets. Two die at once (the first by a head shot, the
// second by a body shot, which clears the flag); the count falls with each
// death, and the last is left to the bullet camera.
TEST_F(AimRayTest, InstantKillsWhileTwoOrMoreTargetsAreLeft) {
    open(3);
    Object& a = person("mission3Char1", {-2, 0, 25});
    Object& b = person("mission3Char2", {2, 0, 25});
    Object& c = person("mission3Char3", {0, 0, 40});
    frames(2);
    ASSERT_EQ(Raycasting::numberOfTargets, 3);

    ASSERT_TRUE(aim(a, "head"));
    frames(2);
    EXPECT_TRUE(aimed(a));
    EXPECT_EQ(Player_Controller::detected, 0) << "multi-target mode: no bullet camera ahead";
    aim(a, "head");
    shoot(*this);
    EXPECT_TRUE(controller(a).dead);
    EXPECT_TRUE(Raycasting::headShot);
    EXPECT_EQ(bulletCamera(), nullptr);
    frames(2);
    EXPECT_EQ(Raycasting::numberOfTargets, 2) << "the death is counted";
    Raycasting::headShot = false;  // as the mission manager does when it counts it

    waitReady(*this);
    Raycasting::headShot = true;  // left over: a body shot clears it
    aim(b, "body");
    frames(1);
    aim(b, "body");
    shoot(*this);
    EXPECT_TRUE(controller(b).dead);
    EXPECT_FALSE(Raycasting::headShot);
    frames(2);
    EXPECT_EQ(Raycasting::numberOfTargets, 1);

    waitReady(*this);
    aim(c, "body");
    frames(2);
    EXPECT_EQ(Player_Controller::detected, 1) << "the last target: the next shot launches the bullet camera";
    aim(c, "body");
    shoot(*this);
    EXPECT_FALSE(controller(c).dead) << "the bullet does the damage";
    EXPECT_TRUE(Raycasting::bodyShot);
    EXPECT_EQ(Raycasting::targetparent.get()->transform().isChildOf(&c.transform()), true);
    frames(1);
    EXPECT_NE(bulletCamera(), nullptr);
}

// A body on the ground is scenery to the aim ray: a shot into it counts no
// head shot and no death while several are left, and does not spend the
// kill shot once one is left.
TEST_F(AimRayTest, ACorpseIsNoTarget) {
    open(3);
    Object& ground = scene().create("Ground");
    ground.transform().setPosition({0, -0.5f, 20});
    ground.add<engine::BoxCollider>().size = {60, 1, 60};
    Object& a = person("mission3Char1", {-3, 0, 15});
    Object& b = person("mission3Char2", {3, 0, 25});
    Object& c = person("mission3Char3", {0, 0, 40});
    frames(2);
    aim(a, "head");
    frames(1);
    aim(a, "head");
    shoot(*this);
    ASSERT_TRUE(controller(a).dead);
    frames(60);  // down on the ground
    Raycasting::headShot = false;

    waitReady(*this);
    ASSERT_TRUE(aim(a, "head"));
    frames(2);
    ASSERT_TRUE(aim(a, "head"));
    shoot(*this);
    ASSERT_TRUE(aimed(a)) << "the ray meets the corpse";
    EXPECT_FALSE(Raycasting::headShot) << "no head shot on a corpse";
    EXPECT_EQ(Raycasting::numberOfTargets, 2);

    waitReady(*this);
    aim(b, "body");
    frames(1);
    aim(b, "body");
    shoot(*this);
    ASSERT_TRUE(controller(b).dead);
    frames(30);  // bodies are hidden some seconds after death: take the fresh one
    ASSERT_EQ(Raycasting::numberOfTargets, 1);

    waitReady(*this);
    ASSERT_TRUE(aim(b, "head"));
    frames(2);
    ASSERT_TRUE(aimed(b)) << "the ray meets the corpse";
    EXPECT_EQ(Player_Controller::detected, 0) << "no bullet camera ahead on a corpse";
    ASSERT_TRUE(aim(b, "head"));
    shoot(*this);
    frames(2);
    EXPECT_FALSE(Raycasting::shoot);
    EXPECT_EQ(bulletCamera(), nullptr) << "the kill shot is kept for the last target";
    EXPECT_FALSE(controller(c).dead);
}

// The road of the kill shot: the view goes dark and time nearly stops, the
// ramp brings it up to 0.5, the last metres crawl at 0.05, the impact takes
// 100 health and sets detected 2, the kill view runs at half speed, then
// everything comes back and the template is gone. The reload follows 1.5
// scaled seconds after the impact.
TEST_F(AimRayTest, TheLastTargetDiesThroughTheBulletCamera) {
    open(4);
    Object& victim = person("mission4Char", {0, 0, 30});
    frames(2);
    aim(victim, "body");
    frames(1);
    aim(victim, "body");
    shoot(*this);
    ASSERT_NE(bulletCamera(), nullptr) << "spawned in the frame of the step that consumed the shot";
    EXPECT_FALSE(Raycasting::shoot);
    frames(1);  // the bullet starts
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), Action_Bullet::kStartScale);
    EXPECT_FALSE(scene().findIncludingInactive("MainCamera")->activeSelf())
        << "only the bullet's cameras render";
    EXPECT_FALSE(hud.canvas->activeSelf());
    EXPECT_FALSE(hud.noScopePanel->activeInHierarchy());
    EXPECT_FALSE(hud.touch->activeSelf());
    Object* marker = scene().findWithTag("target");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->transform().isChildOf(&victim.transform())) << "the marker rides on the victim";

    float highest = 0, lowestNearTheEnd = 1;
    bool reachedHalf = false;
    double impactAt = -1;
    for (int i = 0; i < 60 * 60 && !Action_Bullet::trueHit; ++i) {
        frames(1);
        highest = std::max(highest, engine::Time::timeScale());
        if (highest >= 0.5f) reachedHalf = true;
        auto* ab = scene().findComponent<Action_Bullet>();
        if (ab && ab->distance < Action_Bullet::kCloseRange)
            lowestNearTheEnd = std::min(lowestNearTheEnd, engine::Time::timeScale());
    }
    ASSERT_TRUE(Action_Bullet::trueHit);
    impactAt = engine::Time::time();
    EXPECT_TRUE(reachedHalf) << "the ramp reaches 0.5";
    EXPECT_NEAR(highest, 0.5f, 0.001f) << "and stops there (the kill view creeps up from it)";
    EXPECT_LT(lowestNearTheEnd, 0.06f) << "the last metres at 0.05";
    EXPECT_FLOAT_EQ(controller(victim).health, 0);
    EXPECT_FALSE(Raycasting::headShot) << "reaching the marker counts as a body shot";
    EXPECT_EQ(Action_Bullet::hitVictim.get(), Raycasting::targetparent.get());
    EXPECT_TRUE(scene().findIncludingInactive("MainCamera")->activeSelf());
    EXPECT_TRUE(scene().findIncludingInactive("EffectCamera")->activeSelf());
    EXPECT_FALSE(scene().findIncludingInactive("ChaseCamera")->activeSelf());
    EXPECT_TRUE(Player_Controller::detected == 2 || view().isSequenceRunning("DetectedCorutine"));

    frames(3);
    EXPECT_TRUE(controller(victim).dead) << "the controller carries out the death";
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 0.01f) << "the kill view at half speed";

    const int reloads = starts("boltReload");
    ASSERT_TRUE(until([&] { return starts("boltReload") > reloads; }, 60 * 10));
    EXPECT_NEAR(engine::Time::time() - impactAt, Player_Controller::kKillShotReload, 0.03);
    ASSERT_TRUE(until([this] { return bulletCamera() == nullptr; }, 60 * 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(hud.canvas->activeSelf());
    EXPECT_TRUE(hud.noScopePanel->activeSelf());
    EXPECT_TRUE(hud.touch->activeSelf());
    EXPECT_FALSE(Raycasting::headShot);
}

// A bullet-camera hit must not be lost to the aim ray: the view answers
// detected 2 with its reload even when a physics step of the aim ray (which
// writes 0 or 1) comes first.
TEST_F(AimRayTest, TheReloadIsNotLostToTheAimRay) {
    open(4);
    lookAtSky();
    frames(1);
    Player_Controller::detected = 2;
    rt.frame(0.021f);  // one frame with a physics step before the view's update
    EXPECT_EQ(Player_Controller::detected, 0);
    EXPECT_TRUE(view().isSequenceRunning("DetectedCorutine"));
    seconds(1.6f);
    EXPECT_EQ(starts("boltReload"), 1);
}

// The bullet meets the head on its way to the marker behind it: the
// collision route makes it a head shot, once.
TEST_F(AimRayTest, ACollisionWithAHeadIsAHeadShot) {
    open(4);
    Object& victim = person("mission4Char", {0, 0, 12});
    frames(2);
    Object* head = nullptr;
    for (auto* c : victim.getAllInChildren<engine::Collider>())
        if (c->object().tag == "head") head = &c->object();
    ASSERT_NE(head, nullptr);
    const Vec3 h = head->get<engine::Collider>()->worldBounds().center();
    const Vec3 from{0, h.y, 0};
    Raycasting::target = h + Vec3(0, 0, 1.5f);  // behind the head
    Raycasting::targetparent = &victim;
    Raycasting::bodyShot = true;
    scene().instantiate(scenes::kBulletCameraTemplate, from, engine::lookRotation(Vec3(0, 0, 1)));
    ASSERT_TRUE(until([] { return Action_Bullet::trueHit; }, 60 * 60));
    EXPECT_TRUE(Raycasting::headShot);
    EXPECT_EQ(Action_Bullet::hitVictim.get(), head);
    EXPECT_FLOAT_EQ(controller(victim).health, 0);
    EXPECT_EQ(engine::Audio::recording()->countStarts("impact"), 2)
        << "the head-shot sound and the impact effect";
    Raycasting::headShot = false;  // counted
    ASSERT_TRUE(until([this] { return bulletCamera() == nullptr; }, 60 * 10));
    EXPECT_FALSE(Raycasting::headShot) << "one head shot, one flag";
}

// A wall between the bullet and the marker ends the flight there: nobody is
// hurt, no head shot, and the kill view still runs and restores the view.
TEST_F(AimRayTest, ABulletIntoAWallHurtsNobody) {
    open(4);
    Object& victim = person("mission4Char", {0, 0, 30});
    frames(2);
    aim(victim, "head");
    frames(1);
    aim(victim, "head");
    shoot(*this);
    frames(1);
    ASSERT_NE(bulletCamera(), nullptr);
    Object& w = wall(10);  // put up while the bullet is on its way
    ASSERT_TRUE(until([] { return Action_Bullet::trueHit; }, 60 * 60));
    EXPECT_EQ(Action_Bullet::hitVictim.get(), &w);
    EXPECT_FLOAT_EQ(controller(victim).health, 100);
    EXPECT_FALSE(Raycasting::headShot);
    ASSERT_TRUE(until([this] { return bulletCamera() == nullptr; }, 60 * 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(scene().findIncludingInactive("MainCamera")->activeSelf());
    EXPECT_FALSE(controller(victim).dead);
}

// The civilian's own rules are switched off here, so the flag the aim ray
// sets stays to be seen (they would replace the civilian by its body at once).
TEST_F(AimRayTest, ShootingACivilianSetsItsDeadFlag) {
    open(13);
    Object& civ = person("civilian13_1", {0, 0, 20}, true);
    auto& dnk = civ.add<game::DoNotKillCafcs>();
    dnk.setEnabled(false);
    frames(2);
    aim(civ, "body");
    frames(1);
    EXPECT_TRUE(aimed(civ));
    EXPECT_EQ(Player_Controller::detected, 0) << "no bullet camera for a civilian";
    aim(civ, "body");
    shoot(*this);
    EXPECT_TRUE(dnk.dead);
    EXPECT_FALSE(Player_Controller::shootNow);
    frames(2);
    EXPECT_EQ(bulletCamera(), nullptr);
}

// A miss into the sky raises the alarm in the first step that sees the
// shot, and starts ChaosHandler to raise it again 0.2 s later (each step does
// while the missed shot is pending; the view's own alarm comes at 2 s).
TEST_F(AimRayTest, AShotIntoTheSkyRaisesTheAlarmAtOnce) {
    open(3);
    lookAtSky();
    frames(1);
    fire();
    ASSERT_TRUE(until([] { return Player_Controller::shootNow; }, 30));
    EXPECT_FALSE(Player_Controller::chaosNow);
    const auto step = engine::Time::physicsStepCount();
    ASSERT_TRUE(until([] { return Player_Controller::chaosNow; }, 3));
    EXPECT_EQ(engine::Time::physicsStepCount(), step + 1) << "the next physics step";
    EXPECT_TRUE(ray().isSequenceRunning("ChaosHandler"));
    EXPECT_FLOAT_EQ(ray().waitForChaos, Raycasting::kMissAlarm);
    EXPECT_TRUE(Player_Controller::shootNow) << "a miss stays pending until the view drops it";
}

// In mission 1 the aim ray tells the tutorial an enemy is under the cross-hair.
TEST_F(AimRayTest, TheTutorialLearnsOfAnEnemyInTheCrossHair) {
    open(1);
    Object& p = person("mission1Char", {6, 0, 20});
    frames(2);
    EXPECT_EQ(game::TutorialScript::aimed, 0);
    aim(p, "body");
    frames(3);
    EXPECT_EQ(game::TutorialScript::aimed, 3);
}

// The scripted marksman keeps the ray on a person who walks across the
// view, also while the camera travels to the scope point.
TEST_F(AimRayTest, TheMarksmanFollowsAWalkingPerson) {
    open(4);
    Object& p = person("walker", {-6, 0, 35});
    frames(2);
    EXPECT_FALSE(aimed(p));
    slider(15);
    for (int i = 0; i < 120; ++i) {
        p.transform().setPosition(p.transform().position() + Vec3(0.1f, 0, 0));
        ASSERT_TRUE(aim(p, i % 2 ? "head" : "body"));
        EXPECT_TRUE(aimed(p)) << "frame " << i;
        frames(1);
    }
    auto hit = ray().castAimRay();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->tag, "head") << "the last aim was at the head";
    EXPECT_TRUE(view().zoomed);
}

TEST_F(AimRayTest, NothingInBetween) {
    open(4);
    Object& p = person("hidden", {0, 0, 30});
    wall(15);
    frames(2);
    EXPECT_TRUE(aim(p, "body")) << "the view turns even when it cannot see";
    EXPECT_FALSE(aimed(p));
}

TEST_F(AimRayTest, NoViewNoAim) {
    open(4);
    Object& p = person("p", {0, 0, 30});
    player->setActive(false);
    frames(1);
    EXPECT_FALSE(aim(p, "body"));
    EXPECT_FALSE(aimed(p));
}

}  // namespace
}  // namespace snipertest
