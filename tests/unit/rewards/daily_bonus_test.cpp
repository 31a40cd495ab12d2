// The daily bonus: the seed, the 24-hour gate, the five-day cycle and its ticks.
#include "engine/host/DateText.h"
#include "game/core/Loading.h"
#include "game/rewards/DailyBonus.h"
#include "tests/unit/menus/MenuFixture.h"

using game::DailyBonus;
using namespace menutest;

namespace {

struct Bonus : MenuFixture {
    // Fetched on each call and not kept, since visit() opens the menu scene again.
    DailyBonus& bonus() { return live<DailyBonus>(); }
    // A visit: the main menu opens and the player opens the bonus panel.
    void visit() {
        setPref("init", 1);
        open(scenes::kMainMenu);
        frames(1);
        // A failed assertion here returns from visit() only; the calling test carries on.
        ASSERT_TRUE(press("DailyBonusButton"));
        frames(2);
    }
    bool claimOffered() { return bonus().claimButton->activeSelf(); }
    // Index of the glowing day, or -1 when none glows. If several glow, the highest index wins.
    int glowing() {
        int n = -1;
        for (int i = 0; i < 5; ++i)
            if (bonus().glow[i]->activeSelf()) n = i;
        return n;
    }
    int ticked() {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += bonus().checkmarks[i]->activeSelf() ? 1 : 0;
        return n;
    }
    void advance(int64_t seconds) { engine::localClock().advance(seconds); }
};

}  // namespace

TEST_F(Bonus, FirstVisitSeedsThePastSoTheFirstClaimIsOfferedAtOnce) {
    visit();
    EXPECT_EQ(engine::Prefs::getString("DailyBonus"), DailyBonus::kSeedDate);
    EXPECT_EQ(pref("firstbonus"), 1);
    EXPECT_TRUE(claimOffered());
    EXPECT_EQ(glowing(), 0);
    EXPECT_EQ(ticked(), 0);
}

TEST_F(Bonus, FiveClaimsRunTheCycleAndStartItAgain) {
    struct Day {
        const char* currency;
        int amount;
        const char* line;
        const char* title;
    };
    const Day days[5] = {{"cash", 1000, "1000 金钱", "新手包"},
                         {"cash", 2000, "2000 金钱", "额外奖励"},
                         {"cash", 3000, "3000 金钱", "可观的存款"},
                         {"gold", 100, "100 黄金", "小堆"},
                         {"gold", 200, "200 黄金", "黄金雨"}};
    for (int d = 0; d < 5; ++d) {
        visit();
        ASSERT_TRUE(claimOffered()) << "day " << d + 1;
        EXPECT_EQ(glowing(), d);
        EXPECT_EQ(ticked(), d);
        // Currency adds up over the cycle, so each day is checked as a gain: day 2 goes from 1000
        // to 3000 cash.
        int before = pref(days[d].currency);
        ASSERT_TRUE(press("ClaimBonusButton"));
        EXPECT_EQ(pref(days[d].currency), before + days[d].amount);
        EXPECT_EQ(bonus().rewardText->text, days[d].line);
        EXPECT_EQ(bonus().rewardTitle->text, days[d].title);
        EXPECT_EQ(bonus().rewardImg->sprite, d < 3 ? bonus().cashimg : bonus().goldimg);
        EXPECT_FALSE(claimOffered());
        EXPECT_EQ(glowing(), d) << "the highlight stays on the day just claimed until the next visit";
        // The ticks catch up a frame after the claim. The fifth claim wraps the cycle, so they
        // drop to 0 instead of reaching 5.
        frames(1);
        EXPECT_EQ(ticked(), d < 4 ? d + 1 : 0);
        advance(24 * 3600);
    }
    EXPECT_EQ(pref("BonusDay"), 0);
    EXPECT_EQ(pref("bonustaken"), 0);
    EXPECT_EQ(pref("cash"), 6000);
    EXPECT_EQ(pref("gold"), 300);
}

TEST_F(Bonus, AClaimIsOfferedAgainAfterTwentyFourHoursNotBefore) {
    visit();
    press("ClaimBonusButton");
    // One minute short of the mark; the 60 seconds added later make exactly 86400, which already
    // counts as a full day. The refused visit in between must not restart the wait.
    advance(23 * 3600 + 59 * 60);
    visit();
    EXPECT_FALSE(claimOffered());
    EXPECT_EQ(glowing(), 1);
    advance(60);
    visit();
    EXPECT_TRUE(claimOffered());
}

TEST_F(Bonus, AnOpenPanelDoesNotOfferTheClaimAcrossTheMark) {
    visit();
    press("ClaimBonusButton");
    advance(25 * 3600);
    // Frames run with the time already past, but the offer is decided when the panel is visited,
    // not while it stays open.
    frames(5);
    EXPECT_FALSE(claimOffered());
}

TEST_F(Bonus, AStoredDateThatCannotBeReadOffersTheClaimInsteadOfLockingIt) {
    // Marks the first visit as done, so that the text stored below is read and not replaced by the
    // seed date.
    setPref("firstbonus", 1);
    engine::Prefs::setString("DailyBonus", "not a date");
    visit();
    EXPECT_TRUE(claimOffered());
}

// A claim made with the clock years ahead, the clock put right since: the
// claim counts from now, so the next one opens a day later and not in the far
// year; a claim at the clock's last second (it goes no further) stays taken.
TEST_F(Bonus, AClaimStoredInTheFutureLocksOneDayAtMost) {
    const int64_t kDay = 86400;
    // The list type is spelled out because the items have different integer types, from which it
    // could not be deduced.
    for (int64_t ahead : std::initializer_list<int64_t>{60, kDay, 3 * kDay, 500LL * 365 * kDay}) {
        SCOPED_TRACE(ahead);
        setPref("firstbonus", 1);
        engine::Prefs::setString("DailyBonus", engine::formatDateText(engine::localClock().now() + ahead));
        visit();
        EXPECT_FALSE(claimOffered());
        // The visit itself rewrites the stored date to now. With a date 60 seconds ahead left as
        // it was, the day added next would end a minute short of the mark.
        EXPECT_EQ(engine::Prefs::getString("DailyBonus"), engine::formatDateText(engine::localClock().now()));
        advance(kDay);
        visit();
        EXPECT_TRUE(claimOffered());
    }
    engine::localClock().setScripted(engine::DateTime::latest());
    // The clock is already at its last second, so this moves nothing, and the claim below is
    // stored with that very second.
    advance(5 * kDay);
    visit();
    press("ClaimBonusButton");
    EXPECT_EQ(engine::Prefs::getString("DailyBonus"), "12/31/9999 11:59:59 PM");
    visit();
    EXPECT_FALSE(claimOffered()) << "the date written reads back: the bonus stays taken";
}
