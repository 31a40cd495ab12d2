// The experience thresholds and the one-level-a-frame step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/Prefs.h"
#include "game/menus/ExperienceLevels.h"

using namespace game;

// Up to level 19 the threshold is 20 times the level. From 20 to 29 it is 20 times the level plus
// one, so it jumps from 380 to 420 between 19 and 20. From 30 on it stays at 1000, and at zero or
// below it is 0.
TEST(ExperienceLevels, Thresholds) {
    const std::pair<int, int> table[] = {{-3, 0},   {0, 0},     {1, 20},    {2, 40},
                                         {19, 380}, {20, 420},  {21, 440},  {28, 580},
                                         {29, 600}, {30, 1000}, {31, 1000}, {250, 1000}};
    for (auto [level, threshold] : table) EXPECT_EQ(xpThreshold(level), threshold) << "level " << level;
}

namespace {
struct LevelUp : ::testing::Test {
    void SetUp() override { engine::Prefs::install(std::make_unique<engine::MemoryPrefs>()); }
    static void set(int level, int xp) {
        engine::Prefs::setInt("xplevel", level);
        engine::Prefs::setInt("xp", xp);
    }
    static std::pair<int, int> now() {
        return {engine::Prefs::getInt("xplevel"), engine::Prefs::getInt("xp")};
    }
};
}  // namespace

TEST_F(LevelUp, OneLevelAFrameWithTheSurplusCarried) {
    set(5, 250);
    int max = 0;
    // Level 5 costs 100: 250 - 100 leaves 150 at level 6. `max` receives the threshold of the
    // level before the step, not of the one reached.
    MaxXpHandler(max);
    EXPECT_EQ(now(), std::make_pair(6, 150));
    EXPECT_EQ(max, 100);
    MaxXpHandler(max);
    EXPECT_EQ(now(), std::make_pair(7, 30));
    EXPECT_EQ(max, 120);
    // Level 7 needs 140 and only 30 is left, so nothing is spent, yet `max` is still updated.
    MaxXpHandler(max);
    EXPECT_EQ(now(), std::make_pair(7, 30));
    EXPECT_EQ(max, 140);
}

TEST_F(LevelUp, LevelZeroRisesToOneWithoutSpendingExperience) {
    set(0, 7);
    int max = 0;
    // The threshold of level 0 is 0, so any experience reaches it and 7 - 0 leaves 7.
    MaxXpHandler(max);
    EXPECT_EQ(now(), std::make_pair(1, 7));
    MaxXpHandler(max);
    EXPECT_EQ(now(), std::make_pair(1, 7));
    EXPECT_EQ(max, 20);
}

TEST_F(LevelUp, BoundariesAroundTheIrregularLevels) {
    struct Case {
        int level, xp, levelAfter, xpAfter;
    };
    // Meeting the threshold exactly is enough and leaves 0; one point short changes nothing.
    const Case cases[] = {{19, 380, 20, 0},  {20, 419, 20, 419}, {20, 420, 21, 0},
                          {30, 1000, 31, 0}, {31, 999, 31, 999}, {1, 19, 1, 19}};
    for (const Case& c : cases) {
        set(c.level, c.xp);
        int max = 0;
        MaxXpHandler(max);
        EXPECT_EQ(now(), std::make_pair(c.levelAfter, c.xpAfter)) << c.level << " with " << c.xp;
    }
}

TEST_F(LevelUp, BarFillIsEmptyWithoutAThreshold) {
    set(1, 10);
    // A threshold of 0 must give an empty bar rather than a division by zero; with 20, the stored
    // 10 fills half.
    EXPECT_FLOAT_EQ(xpBarFill(0), 0.f);
    EXPECT_FLOAT_EQ(xpBarFill(20), 0.5f);
}
