// The objective checks: the success table over all 30 missions, the bomb
// script, civilians, and the chapter-one handler.
#include "MissionFixture.h"
#include "engine/scene/Templates.h"
#include "game/mission/Chapter1CompletionHandler.h"
#include "game/mission/DoNotKillCafcs.h"
#include "game/mission/Mission4.h"
#include "game/sniper/Player_Controller.h"

namespace missiontest {
namespace {

using game::General;
using game::MissionCompletionScript;

TEST(MissionCompletionScript, ReferencesFollowTheMissionTable) {
    EXPECT_EQ(MissionCompletionScript::referenceNames(1), std::vector<std::string>{"mission1Char"});
    EXPECT_EQ(MissionCompletionScript::referenceNames(3),
              (std::vector<std::string>{"mission3Char1", "mission3Char2", "mission3Char3"}));
    EXPECT_EQ(MissionCompletionScript::referenceNames(30).size(), 5u);
    EXPECT_EQ(
        MissionCompletionScript::requiredTargets(30),
        (std::vector<std::string>{"mission30Char1", "mission30Char2", "mission30Char3", "mission30Char5"}));
    EXPECT_TRUE(MissionCompletionScript::referenceNames(0).empty());
    EXPECT_TRUE(MissionCompletionScript::referenceNames(31).empty());
}

// For every mission: each required death alone missing keeps the mission
// open; all of them complete it; other missions' deaths never count.
TEST_F(MissionFixture, EveryMissionSucceedsExactlyWhenItsTargetsAreDead) {
    for (int n = 1; n <= 30; n++) {
        openMission(n);
        auto required = MissionCompletionScript::requiredTargets(n);
        for (int other = 1; other <= 30; other++)
            if (other != n)
                for (auto& name : MissionCompletionScript::referenceNames(other)) person(name).dead = true;
        for (size_t skip = 0; skip < required.size(); skip++) {
            for (size_t i = 0; i < required.size(); i++) person(required[i]).dead = i != skip;
            frames(1);
            EXPECT_FALSE(General::complete) << "mission " << n << " without " << required[skip];
        }
        for (auto& name : required) person(name).dead = true;
        frames(1);
        EXPECT_TRUE(General::complete) << "mission " << n;
        EXPECT_TRUE(General::damageOff) << "mission " << n;
    }
}

TEST_F(MissionFixture, MissionThirtyDoesNotNeedItsFourthCharacter) {
    openMission(30);
    for (auto& name : MissionCompletionScript::requiredTargets(30)) person(name).dead = true;
    EXPECT_FALSE(person("mission30Char4").dead);
    frames(1);
    EXPECT_TRUE(General::complete);
}

// The bomb marks its carrier dead; where he was the last target left (or the
// only one) that must not turn the lost mission into a won one.
TEST_F(MissionFixture, BombMissionsNeverSucceedAfterTheExplosion) {
    for (int n : {4, 11, 24, 27}) {
        openMission(n);
        game::Mission4::explode = true;  // after the manager's set-up cleared it
        for (auto& name : MissionCompletionScript::requiredTargets(n)) person(name).dead = true;
        frames(3);
        EXPECT_FALSE(General::complete) << n;
        EXPECT_FALSE(General::damageOff) << n;
    }
}

TEST_F(MissionFixture, TheRuleHoldsAgainInLaterFrames) {
    openMission(7);
    person("mission7Char2").dead = true;
    frames(1);
    EXPECT_FALSE(General::complete);
    person("mission7Char1").dead = true;
    frames(1);
    General::complete = false;
    frames(1);
    EXPECT_TRUE(General::complete);
}

TEST_F(MissionFixture, ChapterOneCompletesOnTheFirstOfItsTargets) {
    openMission(12);
    auto& h = scene().create("Chapter1").add<game::Chapter1CompletionHandler>();
    h.level4Target = &person("mission12Char1");
    h.level1Target = &person("mission12Char2");
    frames(2);
    EXPECT_FALSE(General::complete);
    person("mission12Char1").dead = true;
    frames(1);
    EXPECT_TRUE(General::complete);
    EXPECT_FALSE(General::damageOff);
}

// --- the bomb ---------------------------------------------------------------------------------

// A stand-in path follower: the bomb script only looks at whether it is enabled.
class BezierMover : public engine::Component {
    SNIPER_COMPONENT(BezierMover)
public:
    float speed = 1;
    void reflect(engine::Members& m) override { m.field("speed", speed); }
};

struct BombCase {
    int mission;
    bool shootInTime;
};

TEST_F(MissionFixture, TheBombFailsOtherMissionsFiveSecondsAfterArrivalUnlessTheCarrierDies) {
    for (BombCase c : {BombCase{2, false}, BombCase{2, true}, BombCase{27, false}}) {
        openMission(c.mission);
        startPlay();
        engine::Object& carrier = scene().create("Carrier");
        auto& handler = carrier.add<game::CharacterGenericHandler>();
        auto& mover = carrier.add<BezierMover>();
        engine::Object& crate = scene().create("Crate");
        auto& bomb = scene().create("Bomb").add<game::Mission4>();
        bomb.character = &handler;
        bomb.crate = &crate;
        frames(2);
        mover.setEnabled(false);  // arrived
        seconds(4.5f);
        if (c.shootInTime) handler.dead = true;
        seconds(0.6f);
        EXPECT_EQ(game::Mission4::explode, !c.shootInTime) << c.mission;
        EXPECT_EQ(General::fail, !c.shootInTime) << c.mission;
        EXPECT_EQ(scene().findIncludingInactive("Crate") == nullptr, !c.shootInTime) << c.mission;
        EXPECT_EQ(scene().findIncludingInactive("Explosion") != nullptr, !c.shootInTime) << c.mission;
        game::Mission4::explode = false;
    }
}

TEST_F(MissionFixture, InMissionFourTheCarrierRunsTenSecondsAfterArrival) {
    openMission(4);
    startPlay();
    engine::Object& carrier = scene().create("Carrier");
    auto& handler = carrier.add<game::CharacterGenericHandler>();
    auto& mover = carrier.add<BezierMover>();
    auto& bomb = scene().create("Bomb").add<game::Mission4>();
    bomb.character = &handler;
    game::Mission4::chutiyap = true;
    frames(1);
    EXPECT_FALSE(game::Mission4::chutiyap);  // cleared when the bomb script starts
    mover.setEnabled(false);
    seconds(9.9f);
    EXPECT_FALSE(game::Mission4::chutiyap);
    seconds(0.2f);
    EXPECT_TRUE(game::Mission4::chutiyap);
    EXPECT_FALSE(game::Mission4::explode);
    EXPECT_FALSE(General::fail);
}

// --- civilians ---------------------------------------------------------------------------------

TEST_F(MissionFixture, AShotCivilianFailsOnceAndLeavesABody) {
    openMission(13);
    engine::registerTemplate("TestBody",
                             [](engine::Scene& s) -> engine::Object& { return s.create("TestBody"); });
    engine::Object& o = scene().create("civilian13_1");
    auto& civ = o.add<game::DoNotKillCafcs>();
    civ.ralaventRagdoll = "TestBody";
    civ.currentState = "hostage";
    frames(2);
    civ.dead = true;
    frames(1);
    EXPECT_TRUE(General::fail);
    EXPECT_EQ(scene().findIncludingInactive("civilian13_1"), nullptr);
    EXPECT_NE(scene().findIncludingInactive("TestBody"), nullptr);
}

TEST_F(MissionFixture, CiviliansRunOnTheAlarmAndLeaveAtTheirSafePoint) {
    openMission(13);
    engine::Object& o = scene().create("civilian13_1");
    auto& mover = o.add<BezierMover>();
    mover.setEnabled(false);
    auto& civ = o.add<game::DoNotKillCafcs>();
    civ.currentState = "hostage";
    engine::Object& safe = scene().create("Safe");
    safe.transform().setPosition({0, 0, 10});
    civ.destination = &safe;
    frames(2);
    EXPECT_FALSE(mover.enabled());
    game::Player_Controller::chaosNow = true;
    frames(1);
    EXPECT_EQ(civ.currentState, "running");
    frames(1);
    EXPECT_TRUE(mover.enabled());
    EXPECT_FLOAT_EQ(mover.speed, 2);
    o.transform().setPosition({0, 0, 7.5f});
    frames(1);
    EXPECT_FALSE(o.activeSelf());
    civ.dead = true;  // a shot can no longer reach it
    frames(2);
    EXPECT_FALSE(General::fail);
}

}  // namespace
}  // namespace missiontest
