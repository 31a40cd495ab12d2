// The daily bonus with a day index outside the cycle in the store: the scene
// may start with every day highlighted, and each highlight is a reward paid.
#include "game/rewards/DailyBonus.h"
#include "tests/unit/menus/MenuFixture.h"

using game::DailyBonus;
using namespace menutest;

namespace {

struct BonusDayIndex : MenuFixture {
    DailyBonus& bonus() { return live<DailyBonus>(); }
    void visit() {
        setPref("init", 1);
        open(scenes::kMainMenu);
        frames(1);
        ASSERT_TRUE(press("DailyBonusButton"));
        frames(2);
    }
    int glowingCount() {
        int n = 0;
        for (int i = 0; i < game::kBonusDays; ++i) n += bonus().glow[i]->activeSelf() ? 1 : 0;
        return n;
    }
};

// Outside 0..4 no day glows and the claim grants nothing; the cycle then
// starts again at day 1, so the next day's claim pays day 1's reward.
TEST_F(BonusDayIndex, AnIndexOutsideTheCycleHighlightsNothingAndGrantsNothing) {
    for (int bad : {-1, 5, 7, 1000}) {
        SCOPED_TRACE(bad);
        SetUp();
        setPref("BonusDay", bad);
        setPref("bonustaken", bad);
        visit();
        for (auto& g : bonus().glow) g->setActive(true);  // as the scene may start them
        bonus().DayCheck();
        EXPECT_EQ(glowingCount(), 0);
        ASSERT_TRUE(press("ClaimBonusButton"));
        EXPECT_EQ(pref("cash"), 0);
        EXPECT_EQ(pref("gold"), 0);
        EXPECT_EQ(pref("BonusDay"), 0);
        EXPECT_EQ(pref("bonustaken"), 0);
        engine::localClock().advance(24 * 3600);
        visit();
        EXPECT_EQ(glowingCount(), 1);
        ASSERT_TRUE(press("ClaimBonusButton"));
        EXPECT_EQ(pref("cash"), 1000);
    }
}

}  // namespace
