// Balances step by saturating additions: near either end of the range a
// step stops at the end instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/prefs/Prefs.h"
#include "game/core/Balance.h"

namespace {

TEST(Balance, AdditionsSaturateAtBothEnds) {
    struct Case {
        int value, amount, sum;
    };
    const Case cases[] = {
        {0, 0, 0},
        {250, 100, 350},
        {INT_MAX - 250, 250, INT_MAX},
        {INT_MAX - 249, 250, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN + 1, -2, INT_MIN},
        {INT_MIN, INT_MAX, -1},
        {-5, 10, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::saturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

TEST(Balance, AddToBalanceWritesTheSaturatedSum) {
    engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
    EXPECT_EQ(game::addToBalance("cash", 1000), 1000);  // an absent key reads 0
    engine::Prefs::setInt("gold", INT_MAX - 10);
    EXPECT_EQ(game::addToBalance("gold", 300), INT_MAX);
    EXPECT_EQ(engine::Prefs::getInt("gold"), INT_MAX);
    engine::Prefs::setInt("energy", INT_MIN);
    EXPECT_EQ(game::addToBalance("energy", -1), INT_MIN);
}

}  // namespace
