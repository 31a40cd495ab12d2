// The reward wheel: the sector table, the free-spin timer and the payouts.
#include "engine/host/DateText.h"
#include "engine/time/Time.h"
#include "game/rewards/SpinningRewardSystem.h"
#include "game/rewards/WheelOfFortune.h"
#include "game/rewards/WheelSectors.h"
#include "tests/unit/menus/MenuFixture.h"

using namespace game;
using namespace menutest;

// Values just inside and outside an edge pin the limits: 24.032 is still a gap and 24.1 is sector
// 1, 68.2 is sector 1 and 68.227 is a gap again.
TEST(WheelSectors, AnglesAndGaps) {
    struct Case {
        float angle;
        int sector;  // 0: a gap
    };
    const Case cases[] = {{0.f, 0},   {10.f, 0},    {24.032f, 0}, {24.1f, 1},  {68.2f, 1},  {68.227f, 0},
                          {69.f, 0},  {90.f, 2},    {113.6f, 0},  {115.f, 0},  {115.1f, 3}, {157.8f, 0},
                          {180.f, 4}, {201.92f, 0}, {203.7f, 5},  {246.f, 0},  {260.f, 6},  {291.f, 0},
                          {300.f, 7}, {337.f, 0},   {338.7f, 8},  {359.9f, 8}, {21.f, 0}};
    for (const Case& c : cases) {
        const WheelSector* s = wheelSectorAt(c.angle);
        // wheelSectorAt gives null for a gap, which is mapped to 0 here, so the table's 0 cannot
        // stand for a real sector.
        EXPECT_EQ(s ? s->number : 0, c.sector) << c.angle << " degrees";
    }
}

TEST(WheelSectors, SectorsDoNotOverlapAndPayTheirIndex) {
    int payingIndex = 0;
    for (int i = 0; i < kWheelSectors; ++i) {
        const WheelSector& s = kWheelSectorTable[i];
        EXPECT_LT(s.from, s.to);
        // The strict comparison demands a gap between neighbours. Together with from < to it also
        // keeps the table in ascending order, so no two sectors can overlap.
        if (i > 0) {
            EXPECT_LT(kWheelSectorTable[i - 1].to, s.from) << "a gap before sector " << s.number;
        }
        // index counts only the paying sectors, so it falls behind number after a blank one.
        // Sector 1 pays and has index 1, sector 2 is blank, so sector 3 must have index 2.
        if (s.payout != Payout::Nothing) {
            EXPECT_EQ(s.index, ++payingIndex);
        }
    }
    EXPECT_EQ(payingIndex, 6);
}

namespace {

// The accessors look the components up on each call instead of storing them, because a test may
// call visit() several times and open the menu scene again.
struct Wheel : MenuFixture {
    WheelOfFortune& timer() { return live<WheelOfFortune>(); }
    SpinningRewardSystem& wheel() { return live<SpinningRewardSystem>(); }
    void visit() {
        setPref("init", 1);
        open(scenes::kMainMenu);
        frames(1);
        ASSERT_TRUE(press("WheelButton"));
        frames(2);
    }
    // Lets the wheel stop at `angle`: the spin's last step leaves it there.
    void stopAt(float angle) {
        // With 0.001 s left the spin runs out almost at once, so the wheel has no time to turn
        // away from the given angle. Setting spin as well makes the stop happen whether or not a
        // button press started a spin.
        wheel().timer = 0.001f;
        wheel().setAngle(angle);
        wheel().spin = true;
        frames(2);
    }
    // Moves only the clock. The timer notices the change when frames run or the wheel is visited
    // again.
    void advance(int64_t seconds) { engine::localClock().advance(seconds); }
};

}  // namespace

TEST_F(Wheel, FirstVisitOffersTheFreeSpin) {
    visit();
    EXPECT_TRUE(WheelOfFortune::LetsSpin);
    EXPECT_EQ(timer().inPanelTime->text, WheelOfFortune::kSpinNow);
    EXPECT_EQ(timer().hrstime->text, WheelOfFortune::kSpinNow);
    EXPECT_EQ(engine::Prefs::getString("timeHr"), engine::formatDateText(engine::localClock().now()));
    EXPECT_GE(wheel().timer, 4.f);
    EXPECT_LE(wheel().timer, 11.f);
}

TEST_F(Wheel, AFreeSpinTurnsForItsTimeAndSlowsDown) {
    visit();
    // Read before the press, since timer counts down while the wheel turns.
    float spinTime = wheel().timer;
    ASSERT_TRUE(press("FreeSpinButton"));
    EXPECT_EQ(pref("first"), 1);
    float a0 = wheel().angle();
    seconds(0.5f);
    // The raw difference turns negative when the wheel passes 360: from 350 to 20 it is -330,
    // which wraps to the 30 degrees really turned.
    float early = engine::wrapAngle360(wheel().angle() - a0);
    EXPECT_GT(early, 0.f);
    seconds(spinTime + 12.f);  // long enough for a stop, even after a gap
    EXPECT_FALSE(wheel().spin);
}

TEST_F(Wheel, StopInACashSectorPaysOnceAndRestartsTheTimer) {
    visit();
    press("FreeSpinButton");
    stopAt(40.f);
    EXPECT_FALSE(wheel().spin);
    // 40 degrees lies in sector 1, which pays 500.
    EXPECT_EQ(pref("cash"), 500);
    EXPECT_EQ(wheel().rewardText->text, "500 金钱");
    EXPECT_EQ(wheel().rewardIndex, 1);
    EXPECT_TRUE(wheel().CashReward_Panel->activeSelf());
    EXPECT_FALSE(WheelOfFortune::LetsSpin);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("spintimer"), 250.f);
    frames(2);
    // The seconds part starts at 60, so this text stands for a full 12 hours.
    EXPECT_EQ(timer().hrstime->text, "11 : 59 : 60");
    // Either outcome passes: the press is refused, or it goes through and no spin starts.
    EXPECT_FALSE(press("FreeSpinButton") && wheel().spin) << "no free spin while the timer runs";

    setPref("gold", 25);
    ASSERT_TRUE(press("VipSpinButton"));
    EXPECT_EQ(pref("gold"), 15);
    stopAt(180.f);  // the gold sector: a second payout in one visit pays nothing
    EXPECT_EQ(pref("gold"), 15);
    EXPECT_EQ(wheel().rewardText->text, "巨额黄金奖励");
}

TEST_F(Wheel, ABlankSectorEndsTheSpinAndKeepsTheFreeSpin) {
    visit();
    press("FreeSpinButton");
    stopAt(90.f);
    EXPECT_FALSE(wheel().spin);
    EXPECT_FALSE(wheel().CashReward_Panel->activeSelf());
    // The free spin is used up by a payout, not by the press, so a blank stop leaves it on offer.
    EXPECT_TRUE(WheelOfFortune::LetsSpin);
    EXPECT_EQ(pref("cash"), 0);
}

TEST_F(Wheel, AGapKeepsTheWheelTurning) {
    visit();
    press("FreeSpinButton");
    stopAt(10.f);
    EXPECT_TRUE(wheel().spin);
    // A new spin time of 4 s still passes after the frames that stopAt() has already run.
    EXPECT_GE(wheel().timer, 3.9f);
    EXPECT_FALSE(wheel().CashReward_Panel->activeSelf());
}

TEST_F(Wheel, EnergySectors) {
    struct Case {
        float angle;
        int before, after;
    };
    // At 130 degrees 5 becomes 7, but from 7 up the energy is filled to 10, so 7 gives 10 and not
    // 9. At 350 degrees it grows by 1. An energy of 10 stays at 10.
    const Case cases[] = {{130.f, 7, 10}, {130.f, 8, 10}, {130.f, 9, 10},  {130.f, 10, 10},
                          {130.f, 5, 7},  {350.f, 9, 10}, {350.f, 10, 10}, {350.f, 4, 5}};
    for (const Case& c : cases) {
        setPref("energy", c.before);
        visit();
        press("FreeSpinButton");
        setPref("energy", c.before);  // the menu's own energy rules stay out of the way
        stopAt(c.angle);
        EXPECT_EQ(pref("energy"), c.after) << c.before << " at " << c.angle;
        EXPECT_TRUE(wheel().CashReward_Panel->activeSelf());
        setPref("first", 0);  // the next visit offers the first spin again
    }
}

TEST_F(Wheel, TheFreeSpinReturnsElevenHoursAfterAPayout) {
    visit();
    press("FreeSpinButton");
    stopAt(40.f);
    // This is 39599 s. Taken from the 43200 s of the full countdown it leaves 3601 s, shown as 1 :
    // 0 : 1. One more second makes 11 hours, and the spin unlocks with an hour still on the
    // countdown.
    advance(10 * 3600 + 59 * 60 + 59);
    visit();
    EXPECT_FALSE(WheelOfFortune::LetsSpin);
    EXPECT_EQ(timer().hrstime->text, "1 : 0 : 1");
    advance(1);
    frames(2);  // unlocked at the end of one frame, shown in the next
    EXPECT_TRUE(WheelOfFortune::LetsSpin);
    EXPECT_EQ(timer().inPanelTime->text, WheelOfFortune::kSpinNow);
}

TEST_F(Wheel, ADayOrMoreAwayStillFindsTheFreeSpin) {
    visit();
    press("FreeSpinButton");
    stopAt(40.f);
    // The hours left over after whole days are 0, 3 and 0, so a timer that dropped the days would
    // see less than 11 hours and stay locked.
    for (int64_t away : {24LL * 3600, 24LL * 3600 + 3 * 3600, 5LL * 24 * 3600}) {
        engine::Prefs::setString("timeHr", engine::formatDateText(engine::localClock().now()));
        advance(away);
        visit();
        EXPECT_TRUE(WheelOfFortune::LetsSpin) << away << " s away";
    }
}

// A payout made with the clock set ahead and the clock put right since: the
// countdown starts again from now (never beyond its 11 hours 59 minutes 60),
// and the free spin is back 12 hours later, however far ahead the clock was.
TEST_F(Wheel, APayoutStoredInTheFutureCountsFromNow) {
    const int64_t kHour = 3600;
    for (int64_t ahead :
         std::initializer_list<int64_t>{1, kHour, 30 * 24 * kHour, 400LL * 365 * 24 * kHour}) {
        SCOPED_TRACE(ahead);
        // Marks the first free spin as used, so the stored time decides whether the wheel is
        // locked.
        setPref("first", 1);
        engine::Prefs::setString("timeHr", engine::formatDateText(engine::localClock().now() + ahead));
        visit();
        EXPECT_FALSE(WheelOfFortune::LetsSpin);
        EXPECT_EQ(timer().hrstime->text, "11 : 59 : 60");
        // The future time is replaced by the present one, so later visits count from a valid
        // start.
        EXPECT_EQ(engine::Prefs::getString("timeHr"), engine::formatDateText(engine::localClock().now()));
        advance(12 * kHour);
        // One frame is enough here because only the flag is checked; the text follows a frame
        // later.
        frames(1);
        EXPECT_TRUE(WheelOfFortune::LetsSpin);
    }
}

TEST_F(Wheel, APaidSpinNeedsTenGold) {
    setPref("gold", 9);
    visit();
    // The result of the press is left open. What matters is that 9 gold, one below the price,
    // starts no spin and is not touched.
    press("VipSpinButton");
    EXPECT_FALSE(wheel().spin);
    EXPECT_EQ(pref("gold"), 9);
}
