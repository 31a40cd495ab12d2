// The region level screen: regions, tile looks, level steps, the start
// checks with their messages, and the ways out.
#include "game/core/Loading.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/MainMenuScript.h"
#include "tests/unit/menus/MenuFixture.h"

using game::LevelsHandler;
using game::MainMenuScript;
using namespace menutest;

namespace {

// One message covers two reasons, too little experience and too little energy. The colour tags
// belong to the text, so they are compared as well.
const char* const kNotReady =
    "你的<color=orange>经验等级</color>不够高或者你的<color=orange>能量不足</color>无法开始这个任务 !!!";
const char* const kTier1 = "你必须选择<color=orange>一级武器</color>才能玩这个任务 !!!";
const char* const kTier3 = "你必须选择<color=orange>三级武器</color>才能玩这个任务 !!!";

// The tests pick a region, press its tiles or call the handler directly, and read the result from
// the handler's widgets, its static level number and the prefs.
struct Regions : MenuFixture {
    LevelsHandler& levels() { return live<LevelsHandler>(); }
    void openRegions(int region) {
        setPref("FirstTime", -1);
        game::Loading::once = false;
        // Region 0 writes nothing, so the screen opens as it does before any region has been
        // chosen.
        if (region) setPref("selectedregion", region);
        open(scenes::kRegionLevels);
        frames(1);
    }
    std::string error() { return levels().errorText->text; }
    bool errorShown() { return levels().errorPanel->activeSelf(); }
};

}  // namespace

TEST_F(Regions, WithoutARegionNothingIsChosenButTheRifleIsPreselected) {
    // Starts at 3 so that the preselected rifle 1 shows up as a change.
    setPref("ingamesniper", 3);
    openRegions(0);
    EXPECT_EQ(levels().regionTitleText->text, "");
    // The tile arrays count from 0, so level i is at i - 1. Level 1 is left out because it has no
    // lock.
    for (int i = 2; i <= 15; ++i) EXPECT_TRUE(levels().region1Locked[i - 1]->activeSelf()) << i;
    // The press itself goes through, but without a region it chooses no level: the number stays 0
    // and the text stays empty.
    ASSERT_TRUE(press("LevelTile3"));
    EXPECT_EQ(LevelsHandler::levelNumber, 0);
    EXPECT_EQ(levels().missionText->text, "");
    EXPECT_EQ(pref("ingamesniper"), 1);
}

TEST_F(Regions, RegionTitlesAndBackdrops) {
    struct Case {
        int region;
        const char* title;
        const char* backdrop;
    };
    // The titles are compared exactly, including the space at the end of the second and at the
    // start of the third.
    const Case cases[] = {{1, "火车的院子里", "Area69"},
                          {2, "卡车高度 ", "City"},
                          {3, " 营地", "Desert"},
                          {4, "废弃城市", "Zombified"}};
    for (const Case& c : cases) {
        openRegions(c.region);
        EXPECT_EQ(levels().regionTitleText->text, c.title);
        // Checks all four backdrops for every region, so the one from the pass before must have
        // been switched off.
        for (const char* b : {"Area69", "City", "Desert", "Zombified"})
            EXPECT_EQ(object(b).activeSelf(), std::string(b) == c.backdrop) << c.region << " " << b;
    }
}

TEST_F(Regions, TrainYardLevelTextsAndRequirements) {
    openRegions(1);
    ASSERT_TRUE(press("LevelTile7"));
    EXPECT_EQ(levels().numberOfLevels->text, "7 / 15");
    EXPECT_EQ(levels().missionText->text, "车轮上的炸弹");
    EXPECT_EQ(levels().cashReward->text, "2200");
    EXPECT_EQ(levels().weaponRequired->text, "二级武器");
    EXPECT_EQ(levels().energyRequired->text, "2");
    // The text above is only display; this number is what a start takes away.
    EXPECT_EQ(levels().energyToDeduct, 2);
    EXPECT_EQ(levels().xpLevelRequired, 2);
    EXPECT_EQ(levels().gunsLevelRequired, 2);
}

TEST_F(Regions, StartChecks) {
    // One attempt to start a train yard level: what the player has, and the message that refuses
    // it.
    struct Case {
        const char* what;
        int level, xplevel, energy, rifle, gun2, gun3;
        const char* message;  // null: the start goes through
    };
    // Both levels that go through cost 2 energy, so level 1 with 1 energy is refused and with 2 it
    // just passes. A tier is an exact demand, not a minimum: level 5 turns down the tier-2 rifle
    // because it wants tier 1.
    const Case cases[] = {
        {"experience too low", 3, 1, 10, 1, 0, 0, kNotReady},
        {"energy too low", 1, 5, 1, 1, 0, 0, kNotReady},
        {"level 5 with the tier-2 rifle", 5, 5, 10, 2, 1, 0, kTier1},
        {"level 12 without the tier-3 rifle", 12, 5, 10, 2, 1, 0, kTier3},
        {"level 12 with the tier-3 rifle", 12, 5, 10, 3, 1, 1, nullptr},
        {"level 1", 1, 1, 2, 1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        setPref("xplevel", c.xplevel);
        // No points in hand, so the level-up step cannot raise the experience level that the case
        // has just set.
        setPref("xp", 0);
        setPref("energy", c.energy);
        setPref("gun2", c.gun2);
        setPref("gun3", c.gun3);
        SCOPED_TRACE(c.what);
        openRegions(1);
        levels().LevelFunc(c.level);
        // Stores the unlock flag of the level under test. Level 1 has none, as it is open from the
        // start.
        if (c.level >= 2) engine::Prefs::setInt("trainyard" + std::to_string(c.level), 1);
        frames(1);
        // Has to come after LevelFunc() and the frame, or the preselection would replace the rifle
        // of this case.
        setPref("ingamesniper", c.rifle);  // chosen in the armory; levels 1 .. 4 preselect rifle 1
        levels().NextButton();
        if (c.message) {
            EXPECT_TRUE(errorShown()) << c.what;
            EXPECT_EQ(error(), c.message) << c.what;
            EXPECT_EQ(pref("energy"), c.energy) << c.what << ": nothing is charged";
            // Closed by its button, so the next case starts without an open message.
            ASSERT_TRUE(press("CloseErrorButton"));
            EXPECT_FALSE(errorShown());
        } else {
            EXPECT_EQ(scene().buildIndex(), scenes::kLoadingAgain) << c.what << ": the start leaves at once";
            // With 10 energy 8 are left, and with 2 none.
            EXPECT_EQ(pref("energy"), c.energy - 2) << c.what;
            EXPECT_EQ(pref("levelnumber"), c.level);
            EXPECT_EQ(MainMenuScript::leveltoload, 6);
            EXPECT_TRUE(untilScene("UI_MainMenu")) << "the launch goes through the loading scene";
        }
    }
}

TEST_F(Regions, ShipTilesBeyondTenShowTheLastLevel) {
    openRegions(2);
    // Region 2 has ten levels, and a tile past the end selects the last of them instead of being
    // ignored.
    ASSERT_TRUE(press("LevelTile12"));
    EXPECT_EQ(LevelsHandler::levelNumber, 10);
    EXPECT_EQ(levels().numberOfLevels->text, "10 / 10");
    EXPECT_EQ(levels().weaponRequired->text, "二级武器");
    EXPECT_EQ(levels().energyToDeduct, 1);
    press("LevelNextButton");
    EXPECT_EQ(LevelsHandler::levelNumber, 10) << "the last level stays";
    press("LevelPreviousButton");
    // Shows that the number really stands at 10 and not somewhere beyond: one step back gives 9 at
    // once.
    EXPECT_EQ(LevelsHandler::levelNumber, 9);
}

TEST_F(Regions, CityShowsItsOwnEnergyTextButChargesOne) {
    openRegions(3);
    press("LevelTile4");
    EXPECT_EQ(levels().energyRequired->text, "3");
    // The two values part ways here: the text says 3, a start takes 1.
    EXPECT_EQ(levels().energyToDeduct, 1);
    EXPECT_EQ(levels().weaponRequired->text, "三级武器");
    press("LevelTile10");
    // Unlike region 2, a tile past the end is ignored here and the level chosen before stays.
    EXPECT_EQ(LevelsHandler::levelNumber, 4) << "the city has nine levels";
}

TEST_F(Regions, TileLooksAndTheStartButtonFollowTheUnlocks) {
    // Unlocks level 2 only, so tile 2 can be compared with tile 4, which stays locked. Their array
    // indexes are 1 and 3.
    setPref("trainyard2", 1);
    openRegions(1);
    press("LevelTile1");
    // Tile looks and the start button are brought up to date by the frame, so one runs after each
    // press.
    frames(1);
    EXPECT_TRUE(levels().region1Selected[0]->activeSelf());
    EXPECT_TRUE(levels().region1Unlocked[1]->activeSelf());
    EXPECT_FALSE(levels().region1Locked[1]->activeSelf());
    EXPECT_TRUE(levels().nextButton->interactable);
    press("LevelTile4");
    frames(1);
    EXPECT_TRUE(levels().region1Locked[3]->activeSelf());
    // A locked level can be selected and looked at, but its start button is off.
    EXPECT_FALSE(levels().nextButton->interactable);
    EXPECT_TRUE(levels().lockedImage->activeSelf());
    press("LevelTile2");
    frames(1);
    EXPECT_TRUE(levels().region1Selected[1]->activeSelf());
    EXPECT_TRUE(levels().nextButton->interactable);
}

TEST_F(Regions, LevelNextStopsAtTheLastTrainYardLevel) {
    openRegions(1);
    press("LevelTile15");
    // Asks for a sixteenth level; the number and its text both have to stay at 15.
    press("LevelNextButton");
    EXPECT_EQ(LevelsHandler::levelNumber, 15);
    EXPECT_EQ(levels().numberOfLevels->text, "15 / 15");
}

TEST_F(Regions, BackLeadsToTheMainMenu) {
    openRegions(1);
    // Chooses a level other than 1, so that the reset on the way out can be seen.
    press("LevelTile6");
    ASSERT_TRUE(press("RegionBackButton"));
    EXPECT_EQ(LevelsHandler::levelNumber, 1);
    EXPECT_EQ(MainMenuScript::leveltoload, 2);
    EXPECT_TRUE(untilScene("UI_MainMenu"));
}

// Both stores (the main menu's and this screen's) are built by one step:
// each tab lists three packs, each on a card with its coin, its amount and a
// buy button with its price, and a press on the desktop says the packs are
// not sold here. The region screen's store once showed its tabs over nothing.
TEST_F(Regions, BothStoresShowTheirPacksWithPricesAndAnswerAPress) {
    struct Store {
        int screen;
        const char *opener, *panel;
    };
    for (const Store& st : {Store{scenes::kMainMenu, "StoreButton", "StorePanel"},
                            Store{scenes::kRegionLevels, "InAppButton", "InAppPanel"}}) {
        setPref("init", 1);
        // Stores the region and the later-run state that the region screen needs; the screen under
        // test is opened right after it.
        openRegions(1);
        open(st.screen);
        frames(1);
        SCOPED_TRACE(st.panel);
        ASSERT_TRUE(press(st.opener));
        frames(1);
        ASSERT_TRUE(object(st.panel).activeSelf());
        for (const char* tab : {"Cash", "Gold"}) {
            // The packs of a tab are looked up only after its tab was pressed and a frame has run,
            // as they must be active by then.
            ASSERT_TRUE(press((std::string(tab) + "Tab").c_str()));
            frames(1);
            for (int n = 1; n <= 3; ++n) {
                std::string pack = tab + std::string("Pack");
                std::string i = std::to_string(n);
                SCOPED_TRACE(pack + i);
                EXPECT_TRUE(object((pack + "Card" + i).c_str()).activeInHierarchy());
                // One side of each comparison with the tab name is a std::string, so the
                // characters are compared and not two pointers.
                EXPECT_EQ(object((pack + "Coin" + i).c_str()).get<engine::Image>()->sprite,
                          tab == std::string("Cash") ? "cash" : "gold");
                std::string amount = object((pack + "Amount" + i).c_str()).get<engine::Text>()->text;
                EXPECT_NE(amount.find(tab == std::string("Cash") ? "金钱" : "黄金"), std::string::npos)
                    << amount;
                auto& buy = object((pack + i).c_str());
                ASSERT_TRUE(buy.activeInHierarchy());
                // rfind() with position 0 can only match at the very start, so a result of 0 means
                // that the label begins with the currency sign.
                EXPECT_EQ(buy.child("Label")->get<engine::Text>()->text.rfind("¥", 0), 0u);
                // Cleared before each press, since all packs give the same answer and an old one
                // would hide a dead button.
                object("ToastText").get<engine::Text>()->text.clear();
                ASSERT_TRUE(press((pack + i).c_str()));
                EXPECT_EQ(object("ToastText").get<engine::Text>()->text, "桌面版不出售礼包");
            }
        }
    }
}

// The meter's second reading stands in the energy panel, under its title,
// over the header's two offers: not a second "N / 10" low on the screen.
TEST_F(Regions, TheEnergyPanelHoldsTheSecondReadingAndTheOffers) {
    setPref("energy", 5);
    openRegions(1);
    // Hidden until the panel opens, so the header's reading is the only one on the screen.
    EXPECT_FALSE(object("RegionEnergy").activeInHierarchy());
    ASSERT_TRUE(press("GetEnergyButton"));
    frames(1);
    EXPECT_TRUE(object("RegionEnergy").activeInHierarchy());
    EXPECT_EQ(object("RegionEnergy").get<engine::Text>()->text, "5 / 10");
    // The parent is checked as well, since the right text could still stand elsewhere on the
    // screen.
    EXPECT_EQ(object("RegionEnergy").transform().parent(), &object("GetEnergyPanel").transform());
    // Changed while the panel is already open: the purchase works on the prefs as they are at the
    // press. 8 + 2 gives the full 10, and 1500 - 1500 leaves no cash.
    setPref("energy", 8);
    setPref("cash", 1500);
    ASSERT_TRUE(press("RegionEnergyOnCash"));
    EXPECT_EQ(pref("energy"), 10);
    EXPECT_EQ(pref("cash"), 0);
}
