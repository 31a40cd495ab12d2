// The top bar of the region screen: its level-up step, its display and its
// small energy shop (2 energy a purchase, 8 energy at most before it).
#include "engine/ui/Widgets.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/TopBar.h"
#include "tests/unit/menus/MenuFixture.h"

using game::TopBar;
using namespace menutest;

namespace {
// The bar is tested inside the region screen, which is opened with one frame run. That frame
// already does one level-up step, so the prefs of the level test are stored before it.
struct TopBarTest : MenuFixture {
    TopBar& bar() { return live<TopBar>(); }
    void openScreen() {
        open(scenes::kRegionLevels);
        frames(1);
    }
};
}  // namespace

TEST_F(TopBarTest, EnergyPurchases) {
    struct Case {
        int energy, cash, gold;
        bool byCash;
        int energyAfter, cashAfter, goldAfter;
        const char* answer;
    };
    // 2 energy cost 1500 cash or 200 gold. Both currencies share the limit of 8, because 9 + 2
    // would go past the full 10. The two rows with 1499 and 199 are each one short, and the
    // currency used decides which message appears.
    const Case cases[] = {
        {8, 1500, 0, true, 10, 0, 0, "购买成功：+2 能量"},
        {9, 1500, 0, true, 9, 1500, 0, "能量快满了，用掉一些再买"},
        {8, 0, 200, false, 10, 0, 0, "购买成功：+2 能量"},
        {9, 0, 200, false, 9, 0, 200, "能量快满了，用掉一些再买"},
        {3, 1499, 199, true, 3, 1499, 199, "没有足够的金钱!!!"},
        {3, 1499, 199, false, 3, 1499, 199, "没有足够的黄金!!!"},
        {10, 1500, 200, true, 10, 1500, 200, "能量已满，无法再加"},
    };
    openScreen();
    auto& answer = *object("ToastText").get<engine::Text>();
    for (const Case& c : cases) {
        setPref("energy", c.energy);
        setPref("cash", c.cash);
        setPref("gold", c.gold);
        // Emptied so that each case has to write its own answer.
        answer.text.clear();
        c.byCash ? bar().EnergyOnCash() : bar().EnergyOnGold();
        EXPECT_EQ(pref("energy"), c.energyAfter) << c.energy << (c.byCash ? " by cash" : " by gold");
        EXPECT_EQ(pref("cash"), c.cashAfter);
        EXPECT_EQ(pref("gold"), c.goldAfter);
        EXPECT_EQ(answer.text, c.answer);
    }
}

TEST_F(TopBarTest, ALevelEarnedInAMissionShowsOneLevelAFrame) {
    setPref("xplevel", 5);
    setPref("xp", 250);
    setPref("gold", 7);
    openScreen();
    // The opening frame took the first step, from 5 to 6. The points left over are enough for
    // another, which waits for the next frame.
    EXPECT_EQ(bar().experienceText->text, "等级 6");
    EXPECT_EQ(bar().gold->text, "7");
    frames(1);
    EXPECT_EQ(bar().experienceText->text, "等级 7");
    // Two levels have used up 220 of the 250 points, so 30 remain and the bar stands at a quarter.
    EXPECT_FLOAT_EQ(bar().xpBar->fillAmount, 30.f / 120.f);
}

TEST_F(TopBarTest, QualityChosenHereLastsUntilTheMainMenuStarts) {
    setPref("quality", 1);
    openScreen();
    bar().HighQuality();
    EXPECT_EQ(game::MainMenuScript::qualityLevel, 3);
    // The choice lives only in the static field, so the stored 1 is still there for the main menu
    // to read when it starts, and it replaces the 3.
    EXPECT_EQ(pref("quality"), 1) << "nothing is stored here";
    setPref("init", 1);
    open(scenes::kMainMenu);
    frames(1);
    EXPECT_EQ(game::MainMenuScript::qualityLevel, 1);
}

// Every screen with balances shows each beside the theme's coin of its
// currency (the showroom once had plain coloured discs, the region screen none).
TEST_F(TopBarTest, EveryBalanceShowsItsCoin) {
    // The two prefs mark a later run with the gift already taken, so neither first-run step gets
    // in the way of the four screens.
    setPref("init", 1);
    setPref("FirstTime", -1);
    for (int screen : {scenes::kMainMenu, scenes::kArmory, scenes::kShowroom, scenes::kRegionLevels}) {
        open(screen);
        frames(1);
        SCOPED_TRACE(scene().name());
        for (auto [icon, sprite] : {std::pair{"GoldIcon", "gold"}, std::pair{"CashIcon", "cash"}}) {
            auto* img = object(icon).get<engine::Image>();
            // Stops here if the icon has no image, because the next line reads its sprite.
            ASSERT_NE(img, nullptr) << icon;
            EXPECT_EQ(img->sprite, sprite) << icon;
            // Being active itself is not enough: each parent has to be active too, or the coin
            // would not be seen.
            EXPECT_TRUE(object(icon).activeInHierarchy()) << icon;
        }
    }
}
