// The mission table: its rows line up with the missions, and the columns
// that must agree with each other do.
#include <gtest/gtest.h>

#include "game/mission/MissionCompletionScript.h"
#include "game/mission/MissionRules.h"

namespace {

using game::missionRules;

TEST(MissionRules, OneRowForEachMissionAndNoneOutside) {
    for (int n = 1; n <= game::kMissionCount; n++) {
        ASSERT_NE(missionRules(n), nullptr) << n;
        EXPECT_EQ(missionRules(n)->number, n);
        EXPECT_GT(missionRules(n)->references, 0) << n;
    }
    for (int n : {-1, 0, 31}) EXPECT_EQ(missionRules(n), nullptr) << n;
    EXPECT_EQ(game::arrivalRadiusFor(31, 1, false), 0);
    EXPECT_FALSE(game::arrivalLoses(0, 1));
}

// The aim ray counts every person the objective names once there are two or
// more; the rifle counts only those the objective needs, which differs in
// mission 30 alone (its fourth character is not needed).
TEST(MissionRules, TargetCountsAgreeWithTheObjective) {
    for (int n = 1; n <= game::kMissionCount; n++) {
        const auto& r = *missionRules(n);
        const int required = static_cast<int>(game::MissionCompletionScript::requiredTargets(n).size());
        EXPECT_EQ(r.aimTargets, r.references > 1 ? r.references : 0) << n;
        EXPECT_EQ(r.rifleTargets, r.references > 1 ? required : 0) << n;
        EXPECT_EQ(r.rifleTargets != r.aimTargets, n == 30) << n;
    }
    EXPECT_EQ(missionRules(30)->aimTargets, 5);
    EXPECT_EQ(missionRules(30)->rifleTargets, 4);
}

// A radius only where the rule acts; the rules that act for some people only
// give the others 0.
TEST(MissionRules, ArrivalRadiusOnlyWhereTheRuleActs) {
    struct Case {
        int mission, cls;
        bool runner;
        float radius;
        bool loses;
    };
    const Case cases[] = {
        {2, 1, false, 1, true},   {6, 2, false, 3, true},   {12, 2, false, 0, false},
        {14, 2, true, 2, true},   {19, 1, false, 1, true},  {19, 2, false, 1, false},
        {19, 3, false, 0, false}, {23, 2, true, 1, false},  {23, 2, false, 0, false},
        {25, 1, false, 4, true},  {30, 1, false, 1, true},  {30, 2, false, 1, false},
        {4, 1, false, 1, false},  {21, 1, false, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::arrivalRadiusFor(c.mission, c.cls, c.runner), c.radius)
            << "mission " << c.mission << " class " << c.cls;
        EXPECT_EQ(game::arrivalLoses(c.mission, c.cls), c.loses)
            << "mission " << c.mission << " class " << c.cls;
    }
}

}  // namespace
