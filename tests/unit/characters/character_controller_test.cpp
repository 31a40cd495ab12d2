// The enemy controller: the arrival rules by mission, the bomb missions, the
// state behaviour and the alarm, the HUD marker, and the death.
#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Visuals.h"
#include "game/characters/ArrowManager.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/characters/RagDollActivator.h"
#include "game/misc/Arrow.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"
#include "scenes/PersonBuilder.h"
#include "tests/unit/characters/CharacterFixture.h"

namespace chartest {
namespace {

using game::CharacterGenericHandler;
using game::General;
using game::Player_Controller;

struct Controller : CharacterFixture {
    // A built person standing at the origin; its follower has no waypoints,
    // so it stays put whatever the rules do with it.
    CharacterGenericHandler& person(int cls, const std::string& state, const std::string& soldierType = "",
                                    std::optional<Vec3> destination = std::nullopt, bool rifle = false) {
        scenes::PersonSpec spec;
        spec.name = "Person" + std::to_string(count_++);
        spec.characterClass = cls;
        spec.releventState = state;
        spec.soldierType = soldierType;
        spec.destination = destination;
        spec.rifle = rifle;
        Object& o = scenes::buildPerson(scene(), spec);
        return *o.get<CharacterGenericHandler>();
    }
    static engine::Component& mover(CharacterGenericHandler& c) {
        return *c.object().getByClass("BezierMover");
    }
    static bool playing(CharacterGenericHandler& c, const char* clip) {
        return c.object().get<engine::Animation>()->isPlaying(clip);
    }
    int count_ = 1;
};

// --- arrival rules ----------------------------------------------------------------------------

struct ArrivalCase {
    int mission;
    int cls;
    const char* soldierType;
    float radius;       // arrival radius of the rule (0: the mission has no arrival rule)
    bool fails;         // arriving loses the mission
    bool stops;         // arriving switches the path follower off
    const char* state;  // state after the arrival frame ("" = unchanged)
    const char* clip;   // a clip the arrival plays (nullptr: none asked)
    bool alarmAlways;   // the rule raises the alarm every frame, arrived or not
};

// Each case twice: the destination right on the radius (the rule acts)
// and just outside it (nothing but the every-frame alarm).
TEST_F(Controller, ArrivalRulesFollowTheMissionTable) {
    const ArrivalCase cases[] = {
        {1, 1, "", 1, true, true, "", nullptr, false},
        {9, 1, "", 1, true, true, "", nullptr, false},
        {3, 1, "", 1, false, true, "shoot", nullptr, false},
        {22, 2, "", 1, false, true, "shoot", nullptr, false},
        {6, 0, "", 3, true, true, "", nullptr, false},
        {14, 0, "", 2, true, true, "", "rifleidle", false},
        {16, 0, "", 2, true, true, "", "idle", false},
        {19, 1, "", 1, true, true, "idle", nullptr, false},
        {19, 2, "", 1, false, true, "shoot", nullptr, false},
        {23, 2, "runner", 1, false, true, "shoot", nullptr, false},
        {23, 2, "stopper", 0, false, false, "", nullptr, false},
        {24, 1, "", 2, true, false, "", nullptr, false},
        {28, 2, "", 2, true, false, "", nullptr, false},
        {25, 1, "", 4, true, true, "", nullptr, true},
        {21, 1, "", 0, false, false, "", nullptr, true},
        {30, 1, "", 1, true, true, "", nullptr, true},
        {30, 2, "", 1, false, true, "shoot", nullptr, true},
        {12, 1, "", 0, false, false, "", nullptr, false},
        {17, 2, "", 0, false, false, "", nullptr, false},
        {31, 1, "", 0, false, false, "", nullptr, false},
    };
    for (const ArrivalCase& c : cases) {
        for (bool inside : {true, false}) {
            SCOPED_TRACE("mission " + std::to_string(c.mission) + " class " + std::to_string(c.cls) + " " +
                         c.soldierType + (inside ? " inside" : " outside"));
            game::resetSharedFlags();
            mission(c.mission);
            float radius = c.radius > 0 ? c.radius : 1;
            float d = inside ? radius : radius + 0.05f;  // radii compare with <=
            // Class 0 has no state behaviour, so an arrival's own cross-fade stays visible.
            auto& p = person(c.cls, "idle", c.soldierType, Vec3(d, 0, 0));
            mover(p).setEnabled(true);
            frames(1);
            EXPECT_NEAR(p.distance, d, 1e-4f);
            bool acts = inside && c.radius > 0;
            EXPECT_EQ(General::fail, acts && c.fails);
            EXPECT_EQ(mover(p).enabled(), !(acts && c.stops));
            if (acts && *c.state) {
                EXPECT_EQ(p.releventState, c.state);
            }
            if (!acts) {
                EXPECT_EQ(p.releventState, c.alarmAlways && c.cls == 1 ? "running" : "idle");
            }
            if (acts && c.clip) {
                EXPECT_TRUE(playing(p, c.clip));
            }
            if (c.mission == 6 && acts) {
                EXPECT_FALSE(p.object().get<engine::Animation>()->isPlaying()) << "the animation stops";
            }
            EXPECT_EQ(Player_Controller::chaosNow, c.alarmAlways);
            scene().destroy(&p.object());
            frames(1);
        }
    }
}

// The 24-type rule does not stop the follower: the person walks on along
// its path while the mission fails.
TEST_F(Controller, InMission24AnArrivingPersonKeepsWalkingWhileTheMissionFails) {
    mission(24);
    scenes::PersonSpec spec;
    spec.name = "mission24Char";
    spec.releventState = "walking";
    spec.path.waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    spec.destination = Vec3(3, 0, 0);
    auto& p = *scenes::buildPerson(scene(), spec).get<CharacterGenericHandler>();
    EXPECT_TRUE(mover(p).enabled()) << "a walking person's follower runs from the start";
    frames(30);
    EXPECT_FALSE(General::fail);
    for (int i = 0; i < 300 && !General::fail; ++i) frames(1);
    EXPECT_TRUE(General::fail);
    EXPECT_LE(p.distance, 2);
    Vec3 at = p.transform().position();
    seconds(1);
    EXPECT_TRUE(mover(p).enabled());
    EXPECT_NEAR(glm::distance(p.transform().position(), at), 1, 0.05f) << "a metre further at walking speed";
    EXPECT_TRUE(playing(p, "walk"));
}

// Missions 4 and 11: at the bomb the carrier stops and works, his distance
// is taken to the "wtf" point from then on and that becomes his destination
// 2 s later; once the bomb script lets him run, he runs, and reaching the
// point loses the mission. An explosion loses it 1 s after it.
TEST_F(Controller, TheBombCarrierWorksThenRunsForTheSecondPoint) {
    for (int m : {4, 11}) {
        SCOPED_TRACE(m);
        game::resetSharedFlags();
        mission(m);
        Object& wtf = point("WtfPoint", Vec3(0, 0, 20));
        wtf.tag = "wtf";
        auto& p = person(1, "walking", "", Vec3(0.5f, 0, 0));
        auto& follower = static_cast<game::BezierMover&>(mover(p));
        frames(1);
        EXPECT_EQ(p.releventState, "work");
        EXPECT_FALSE(follower.enabled());
        EXPECT_EQ(follower.speed, 0);
        EXPECT_EQ(p.destination2.get(), &wtf);
        EXPECT_TRUE(playing(p, "work"));
        frames(1);
        EXPECT_NEAR(p.distance, 20, 0.01f) << "measured to the second point";
        seconds(1.9f);
        EXPECT_NE(p.destination.get(), &wtf);
        seconds(0.2f);
        EXPECT_EQ(p.destination.get(), &wtf);
        EXPECT_FALSE(General::fail);

        game::Mission4::chutiyap = true;
        frames(1);
        EXPECT_EQ(p.releventState, "running");
        EXPECT_TRUE(follower.enabled());
        EXPECT_EQ(follower.speed, 1.5f);
        EXPECT_TRUE(playing(p, "run"));
        EXPECT_FALSE(General::fail);
        p.transform().setPosition(Vec3(0, 0, 19.2f));
        frames(1);
        EXPECT_TRUE(General::fail) << "he got away";

        General::fail = false;
        game::Mission4::chutiyap = false;
        p.transform().setPosition(Vec3(0, 0, 10));
        game::Mission4::explode = true;
        seconds(0.9f);
        EXPECT_FALSE(General::fail);
        seconds(0.2f);
        EXPECT_TRUE(General::fail) << "1 s after the explosion";
        scene().destroy(&p.object());
        scene().destroy(&wtf);
        frames(1);
    }
}

// --- state behaviour and alarm ----------------------------------------------------------------

TEST_F(Controller, StatesPlayTheirClipsAndMoveOrStopThePerson) {
    mission(12);
    struct Case {
        int cls;
        const char* state;
        const char* clip;
        int moving;  // 1 follower on, 0 off, -1 left as it was
        float speed;
    };
    for (const Case& c : {Case{1, "idle", "Idle", -1, 0}, Case{2, "idle", "rifleidle", -1, 0},
                          Case{1, "talking", "talking", -1, 0}, Case{2, "talking", "talking", -1, 0},
                          Case{1, "running", "run", 1, 1.5f}, Case{2, "running", "riflerun", 1, 1.5f},
                          Case{1, "walking", "walk", 1, 1}, Case{2, "walking", "riflewalk", 1, 1},
                          Case{1, "work", "work", 0, 0}, Case{2, "work", "work", -1, 0},
                          Case{1, "shoot", "shoot", -1, 0}, Case{2, "shoot", "shoot", 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.cls) + " " + c.state);
        for (bool wasMoving : {true, false}) {
            auto& p = person(c.cls, c.state);
            auto& follower = static_cast<game::BezierMover&>(mover(p));
            follower.setEnabled(wasMoving);
            frames(2);
            EXPECT_TRUE(playing(p, c.clip));
            EXPECT_EQ(follower.enabled(), c.moving < 0 ? wasMoving : c.moving == 1);
            if (c.moving == 1) {
                EXPECT_EQ(follower.speed, c.speed);
            }
            scene().destroy(&p.object());
        }
    }
}

// Shooting: a person turns (upright) to the main camera; a rifleman turns to
// his looking point and his muzzle flash flickers in 0.05 to 0.1 s steps.
TEST_F(Controller, ShootersFaceTheirMarkAndRiflemenFlickerTheirMuzzleFlash) {
    mission(12);
    Object& cam = point("MainCamera", Vec3(-30, 25, 0));
    cam.tag = "MainCamera";
    cam.add<engine::Camera>();
    auto& civilian = person(1, "shoot");
    scenes::PersonSpec spec;
    spec.name = "Rifleman";
    spec.characterClass = 2;
    spec.releventState = "shoot";
    spec.rifle = true;
    spec.position = Vec3(5, 0, 5);
    spec.lookingDirection = Vec3(5, 3, 15);
    auto& rifleman = *scenes::buildPerson(scene(), spec).get<CharacterGenericHandler>();
    ASSERT_TRUE(rifleman.muzzleFlash);
    frames(1);
    EXPECT_NEAR(glm::dot(civilian.transform().forward(), Vec3(-1, 0, 0)), 1, 1e-4f);
    EXPECT_NEAR(civilian.transform().up().y, 1, 1e-4f) << "upright";
    EXPECT_NEAR(glm::dot(rifleman.transform().forward(), Vec3(0, 0, 1)), 1, 1e-4f);
    int switches = 0;
    bool was = rifleman.muzzleFlash->activeSelf();
    int longest = 0, run = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        bool now = rifleman.muzzleFlash->activeSelf();
        run = now == was ? run + 1 : 1;
        longest = std::max(longest, run);
        switches += now != was;
        was = now;
    }
    EXPECT_EQ(rifleman.runningSequenceCount(), 1) << "one flicker loop however many frames he shoots";
    EXPECT_GE(switches, 2 * 10) << "at least ten flashes in 2 s";
    EXPECT_LE(switches, 2 * 20 + 1);
    EXPECT_LE(longest, 7) << "frames on or off: at most 0.1 s";
}

struct AlarmCase {
    int mission;
    int cls;
    const char* soldierType;
    bool destination;
    const char* before;
    const char* after;
};

TEST_F(Controller, TheAlarmSetsEachKindOfPersonsState) {
    for (const AlarmCase& c : {
             AlarmCase{1, 1, "", false, "walking", "talking"},  // mission 1: they stand and talk
             AlarmCase{2, 1, "", false, "walking", "running"},  // elsewhere they flee
             AlarmCase{12, 1, "", true, "idle", "running"},
             AlarmCase{12, 2, "runner", true, "idle", "running"},  // to his post
             AlarmCase{12, 2, "runner", false, "idle", "shoot"},   // no post: he fights
             AlarmCase{12, 2, "stopper", true, "walking", "shoot"},
             AlarmCase{12, 2, "stopper", false, "idle", "shoot"},
             AlarmCase{12, 2, "", true, "walking", "walking"},  // neither: unchanged
             AlarmCase{12, 2, "", false, "idle", "shoot"},
             AlarmCase{12, 3, "", false, "idle", "idle"},  // no state behaviour
         }) {
        SCOPED_TRACE(std::to_string(c.mission) + " " + std::to_string(c.cls) + " " + c.soldierType +
                     (c.destination ? " with destination" : ""));
        game::resetSharedFlags();
        mission(c.mission);
        auto& p = person(c.cls, c.before, c.soldierType,
                         c.destination ? std::optional<Vec3>(Vec3(40, 0, 0)) : std::nullopt);
        frames(1);
        EXPECT_EQ(p.releventState, c.before);
        Player_Controller::chaosNow = true;
        frames(1);
        EXPECT_EQ(p.releventState, c.after);
        scene().destroy(&p.object());
        frames(1);
    }
}

// --- the HUD marker ------------------------------------------------------------------------------

TEST_F(Controller, TheMarkerShowsAtMissionStartAndAPauseHidesItForGood) {
    mission(12);
    auto& p = person(1, "idle");
    Object& arrow = scene().create("Arrow", &p.object());
    arrow.add<game::Arrow>().thisChar = &p;
    frames(1);
    EXPECT_FALSE(arrow.activeSelf()) << "hidden during the intro";
    General::allowGameStart = true;
    frames(1);
    EXPECT_TRUE(arrow.activeSelf());
    engine::Time::setTimeScale(0);
    frames(1);
    EXPECT_FALSE(arrow.activeSelf());
    engine::Time::setTimeScale(1);
    frames(10);
    EXPECT_FALSE(arrow.activeSelf()) << "only the mission start shows it";

    auto& q = person(1, "idle");
    Object& arrow2 = scene().create("Arrow", &q.object());
    arrow2.add<game::Arrow>().thisChar = &q;
    frames(1);
    EXPECT_TRUE(arrow2.activeSelf());
    game::WeaponBehavior::lastBullet = true;
    frames(1);
    EXPECT_FALSE(arrow2.activeSelf()) << "the rifle front end's kill shot hides it";
}

// --- death ---------------------------------------------------------------------------------------

// 100 damage: the next frame sets dead, the one after carries out the death;
// the person is hidden 6 s later. A non-target counts down the targets too.
TEST_F(Controller, DeathByDamageIsCarriedOutTheFrameAfterDeadIsSet) {
    mission(3);
    game::Raycasting::numberOfTargets = 3;
    scenes::PersonSpec spec;
    spec.name = "Guard";
    spec.characterClass = 2;
    spec.releventState = "shoot";
    spec.rifle = true;
    auto& p = *scenes::buildPerson(scene(), spec).get<CharacterGenericHandler>();
    frames(3);
    ASSERT_EQ(p.bodies.size(), 11u) << "every limb's body, collected at start";
    for (auto& rb : p.bodies) EXPECT_TRUE(rb->isKinematic);
    EXPECT_TRUE(p.mainCapsule->enabled());

    p.health -= 100;
    frames(1);
    EXPECT_TRUE(p.dead);
    EXPECT_FALSE(p.once);
    EXPECT_EQ(game::Raycasting::numberOfTargets, 3);
    frames(1);
    EXPECT_TRUE(p.once);
    EXPECT_EQ(game::Raycasting::numberOfTargets, 2) << "every death counts, target or not";
    EXPECT_EQ(p.releventState, "");
    EXPECT_FALSE(p.mainCapsule->enabled());
    for (auto& rb : p.bodies) EXPECT_FALSE(rb->isKinematic) << "the ragdoll falls";
    EXPECT_TRUE(CharacterGenericHandler::ragDollActivated);
    EXPECT_FALSE(p.enabled());
    EXPECT_FALSE(mover(p).enabled());
    EXPECT_FALSE(p.object().get<engine::Animation>()->enabled());
    EXPECT_FALSE(p.object().get<game::ArrowManager>()->enabled());
    EXPECT_FALSE(p.muzzleFlash->get<engine::SpriteRenderer>()->enabled());
    ASSERT_NE(engine::Audio::recording(), nullptr);
    EXPECT_EQ(engine::Audio::recording()->countStarts("death"), 1);

    frames(30);
    EXPECT_EQ(game::Raycasting::numberOfTargets, 2) << "once only";
    EXPECT_EQ(engine::Audio::recording()->countStarts("death"), 1);
    seconds(5.9f - 0.5f);
    EXPECT_TRUE(p.object().activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(p.object().activeSelf()) << "hidden 6 s after the death";
}

// Scene data may leave the ragdoll switch off until the death sequence turns
// it on: then the fallen body freezes 3 s after the death.
TEST_F(Controller, ARagdollSwitchFirstEnabledByTheDeathFreezesTheBody) {
    mission(12);
    auto& p = person(1, "idle");
    auto* activator = p.object().get<game::RagDollActivator>();
    activator->setEnabled(false);
    frames(1);
    p.dead = true;
    frames(1);
    for (auto& rb : p.bodies) EXPECT_FALSE(rb->isKinematic);
    seconds(2.9f);
    EXPECT_FALSE(activator->enabled());
    seconds(0.2f);
    EXPECT_TRUE(activator->enabled());
    EXPECT_EQ(activator->bodies.size(), 11u);
    for (auto& rb : p.bodies) EXPECT_TRUE(rb->isKinematic) << "frozen where it lies";
}

}  // namespace
}  // namespace chartest
