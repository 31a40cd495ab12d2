// The mission-select page: the selected mission, tints, the one-time scroll,
// locks and the start button with its energy charge.
#include "engine/ui/Widgets.h"
#include "game/core/Loading.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/RegionSelection.h"
#include "tests/unit/menus/MenuFixture.h"

using game::MainMenuScript;
using game::RegionSelection;
using namespace menutest;

namespace {

// The page belongs to the main menu's scene, so the tests reach it the way a player does, through
// the play button. Prefs such as the next mission and the energy are stored before that.
struct MissionSelect : MenuFixture {
    RegionSelection& page() { return live<RegionSelection>(); }
    // Opens the main menu and goes to the mission-select page.
    void openPage() {
        setPref("FirstTime", -1);
        game::Loading::once = false;  // the player came through the loading scene already
        open(scenes::kMainMenu);
        frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks that
        // follow would still run.
        ASSERT_TRUE(press("PlayButton"));
        frames(2);
    }
    // Looks at the red channel alone, which is enough as long as a tint lowers it.
    static bool white(const engine::Ref<engine::Image>& tile) { return tile->color.r == 1.f; }
};

}  // namespace

TEST_F(MissionSelect, FreshCampaignSelectsMissionOneWithEveryOtherTileLocked) {
    setPref("nextmission", 1);
    openPage();
    EXPECT_EQ(RegionSelection::selectedMission, 1);
    EXPECT_EQ(pref("currentmission"), 1);
    EXPECT_TRUE(page().startMissionButton->interactable);
    // Locks are indexed by mission number, so the loop uses n as it is. Mission 1 is left out
    // because it is open from the start.
    for (int n = 2; n <= 30; ++n) EXPECT_TRUE(page().lock[n]->activeSelf()) << n;
    EXPECT_EQ(page().missionName->text, "最终通告");
    EXPECT_EQ(page().weaponRequired->text, "二级武器要求");
}

TEST_F(MissionSelect, AfterCompletingMissionFiveThePageOpensOnSix) {
    // Missions 2 to 6 each get their unlock flag; mission 1 needs none.
    for (int n = 2; n <= 6; ++n) engine::Prefs::setInt("mission" + std::to_string(n), 1);
    setPref("nextmission", 6);
    openPage();
    EXPECT_EQ(RegionSelection::selectedMission, 6);
    // The tiles count from 0 and the locks from 1: mission 6 is mission[5] but lock[6]. Exactly
    // one tile may be white.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(white(page().mission[n - 1]), n == 6) << "tile " << n;
    EXPECT_FLOAT_EQ(page().chutiyapa->value(), 0.086f);
    EXPECT_TRUE(page().startMissionButton->interactable);
    EXPECT_FALSE(page().lock[6]->activeSelf());
    EXPECT_TRUE(page().lock[7]->activeSelf());

    page().chutiyapa->setValue(0.5f);  // the player scrolls by hand
    frames(2);
    EXPECT_FLOAT_EQ(page().chutiyapa->value(), 0.5f) << "the list is scrolled to the mission only once";
}

TEST_F(MissionSelect, ALockedMissionShowsItsTextsButCannotBeStarted) {
    setPref("nextmission", 1);
    openPage();
    ASSERT_TRUE(press("MissionTile12"));
    frames(1);
    // Selecting a locked mission is stored like any other choice; only the start is refused.
    EXPECT_EQ(pref("currentmission"), 12);
    EXPECT_EQ(page().missionName->text, "锅炉上的狙击手");
    EXPECT_FALSE(page().startMissionButton->interactable);
    EXPECT_TRUE(page().lock[12]->activeSelf());
    EXPECT_FALSE(press("StartMissionButton"));

    ASSERT_TRUE(press("MissionTile1"));
    frames(1);
    EXPECT_TRUE(page().startMissionButton->interactable);
}

TEST_F(MissionSelect, StartingWithOneEnergyChargesItAndOpensTheMission) {
    setPref("nextmission", 1);
    // The smallest amount that still allows a start, so the charge has to bring it to exactly 0.
    setPref("energy", 1);
    openPage();
    ASSERT_TRUE(press("StartMissionButton"));
    // Charged by the press itself, before the scene changes.
    EXPECT_EQ(pref("energy"), 0);
    EXPECT_EQ(MainMenuScript::leveltoload, 1);
    EXPECT_TRUE(untilScene("MissionScene"));
}

TEST_F(MissionSelect, StartingWithNoEnergyOnlyShowsTheNotice) {
    setPref("nextmission", 1);
    setPref("energy", 0);
    openPage();
    // The button stays interactable without energy, so the press succeeds and the refusal comes
    // from what it calls.
    ASSERT_TRUE(press("StartMissionButton"));
    EXPECT_EQ(pref("energy"), 0);
    EXPECT_TRUE(object("NoEnergyPanel").activeSelf());
    // Gives a start that was begun by mistake the time to show itself as a scene change.
    frames(30);
    EXPECT_EQ(scene().name(), "UI_MainMenu");
    ASSERT_TRUE(press("EnergyBackButton"));
    EXPECT_FALSE(object("NoEnergyPanel").activeSelf());
}

TEST_F(MissionSelect, TheDelayedStartWaitsTwoAndAHalfSecondsBehindTheLoadingPanel) {
    setPref("nextmission", 1);
    setPref("energy", 3);
    openPage();
    page().StartMissionDelay();
    EXPECT_TRUE(object("LoadingPanel").activeSelf());
    EXPECT_TRUE(page().reloadSource->isPlaying()) << "the reload sound plays as the start begins";
    // The two waits stand on either side of the 2.5 s: at 2.4 s nothing is charged, at 2.6 s the
    // one energy is gone.
    seconds(2.4f);
    EXPECT_EQ(pref("energy"), 3);
    seconds(0.2f);
    EXPECT_EQ(pref("energy"), 2);
}

TEST_F(MissionSelect, BackReturnsToTheMainPage) {
    openPage();
    ASSERT_TRUE(press("LevelsBackButton"));
    EXPECT_TRUE(object("MainPage").activeSelf());
    EXPECT_FALSE(object("LevelsPanel").activeSelf());
}
