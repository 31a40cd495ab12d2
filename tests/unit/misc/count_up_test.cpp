// A reward figure on its way up: the number part runs from 0 to the figure,
// easing out, and the words after it stay; texts without a number do not move.
#include <gtest/gtest.h>

#include "game/misc/CountUp.h"

namespace {

TEST(CountUp, TheNumberRunsUpAndTheWordsStay) {
    struct Case {
        const char* figure;
        float t;
        const char* shown;
    };
    const Case cases[] = {
        {"1500 金钱", 0, "0 金钱"},
        {"1500 金钱", 0.5f, "1125 金钱"},  // eased out: three quarters at half time
        {"1500 金钱", 1, "1500 金钱"},
        {"1500 金钱", 3, "1500 金钱"},
        {"250", 0.5f, "188"},
        {"0", 0.5f, "0"},
        {"爆头！", 0, "爆头！"},  // no number: shown as it is at once
        {"", 0.2f, ""},
        {"12345678901234", 0.5f, "12345678901234"},  // too long to be a figure: left alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CountUp::at(c.figure, c.t), c.shown) << c.figure << " at " << c.t;
}

}  // namespace
