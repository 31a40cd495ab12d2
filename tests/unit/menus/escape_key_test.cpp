// Escape on the real screens: "back" in the menus (the topmost pop-up closes
// through its own close button, a sub-page goes back, the main page asks
// whether to quit), "pause" in a mission (and resume, and close the
// settings), and nothing where nothing may be dismissed.
#include <string>

#include "engine/ui/Widgets.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/menus/MainMenuScript.h"
#include "game/mission/General.h"
#include "game/sniper/Player_Controller.h"
#include "scenes/ScriptHooks.h"
#include "tests/unit/menus/MenuFixture.h"
#include "tests/unit/support/TestData.h"

using engine::Input;
using engine::Key;
using engine::Time;
using game::General;
using namespace menutest;

namespace {

struct EscapeKey : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(testutil::missionDataFound());
    }
    void escape() {
        Input::queueKeyTap(Key::Escape);
        frames(1);
    }
    bool shown(const char* popup) {
        auto* p = object(popup).get<engine::PopupPanel>();
        return p && p->shown();
    }
    void openMenu() {
        setPref("init", 1);  // the welcome gift was claimed long ago
        open(scenes::kMainMenu);
        frames(2);
    }
    General& general() { return live<General>(); }
    // Mission n from its briefing to play.
    void playMission(int n) {
        setPref("FirstTime", -1);
        setPref("currentmission", n);
        open(scenes::kMission);
        ASSERT_TRUE(until([&] { return general().missionStart->activeInHierarchy(); }, 1200));
        escape();  // the briefing stays: it is left with its start button
        EXPECT_TRUE(general().missionPanel->activeSelf());
        EXPECT_FALSE(General::pause);
        ASSERT_TRUE(press("StartButton"));
        ASSERT_TRUE(until([] { return General::allowGameStart; }, 600));
        frames(5);
    }
    void killShotThenResult(const char* frontEnd);
};

TEST_F(EscapeKey, OnTheMainPageAsksWhetherToQuitAndTheNextEscapeSaysNo) {
    openMenu();
    ASSERT_FALSE(shown("ExitPanel"));
    escape();
    EXPECT_TRUE(shown("ExitPanel"));
    escape();
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_EQ(scene().name(), "UI_MainMenu") << "no means staying";
    seconds(0.5f);
    EXPECT_FALSE(object("ExitPanel").activeSelf());
}

TEST_F(EscapeKey, ClosesTheTopmostPopupOfTheMainMenuWithItsOwnCloseButton) {
    const char* popups[][2] = {{"SettingsButton", "SettingsPanel"},
                               {"GetEnergyButton", "EnergyShop"},
                               {"DailyBonusButton", "DailyBonusPanel"},
                               {"WheelButton", "WheelPanel"},
                               {"StoreButton", "StorePanel"}};
    openMenu();
    for (auto& [opener, popup] : popups) {
        ASSERT_TRUE(press(opener)) << opener;
        seconds(0.5f);
        ASSERT_TRUE(shown(popup)) << popup;
        escape();
        EXPECT_FALSE(shown(popup)) << popup;
        EXPECT_FALSE(shown("ExitPanel")) << popup << ": one Escape, one step back";
        seconds(0.5f);
        EXPECT_FALSE(object(popup).activeSelf()) << popup;
    }
}

TEST_F(EscapeKey, StackedPopupsCloseFromTheTopDown) {
    openMenu();
    ASSERT_TRUE(press("SettingsButton"));
    escape();  // closes the settings, not what lies under them
    ASSERT_FALSE(shown("SettingsPanel"));
    ASSERT_TRUE(press("SettingsButton"));
    live<game::MainMenuScript>().Backbutton();  // the exit question over the settings
    escape();
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_TRUE(shown("SettingsPanel"));
    escape();
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("ExitPanel"));
}

TEST_F(EscapeKey, TheMissionPageGoesBackAndItsNoEnergyNoticeClosesFirst) {
    setPref("energy", 0);
    openMenu();
    ASSERT_TRUE(press("PlayButton"));
    ASSERT_TRUE(object("LevelsPanel").activeSelf());
    ASSERT_TRUE(press("StartMissionButton"));
    ASSERT_TRUE(object("NoEnergyPanel").activeSelf());
    escape();
    EXPECT_FALSE(object("NoEnergyPanel").activeSelf());
    EXPECT_TRUE(object("LevelsPanel").activeSelf());
    escape();
    EXPECT_FALSE(object("LevelsPanel").activeSelf());
    EXPECT_TRUE(object("MainPage").activeSelf());
    EXPECT_FALSE(shown("ExitPanel"));
}

TEST_F(EscapeKey, DoesNothingOverTheWelcomeGiftOrTheLoadingCover) {
    open(scenes::kMainMenu);  // a fresh install: the gift is offered
    frames(2);
    ASSERT_TRUE(object("WelcomePanel").activeSelf());
    escape();
    seconds(0.5f);
    EXPECT_TRUE(object("WelcomePanel").activeSelf());
    EXPECT_FALSE(shown("ExitPanel"));
    ASSERT_TRUE(press("ClaimRewardButton"));
    seconds(0.5f);
    escape();  // the reward notice that followed the gift closes
    EXPECT_FALSE(shown("RewardPanel"));

    object("LoadingPanel").setActive(true);
    escape();
    EXPECT_FALSE(shown("ExitPanel"));
}

TEST_F(EscapeKey, TheOtherMenuScreensGoBackTheirOwnWay) {
    struct Case {
        int screen;
        const char* backTo;
    };
    const Case cases[] = {
        {scenes::kArmory, "UI_MainMenu"},
        {scenes::kShowroom, "UI_MainMenu"},
        {scenes::kRegionLevels, "Loading"},  // its back button goes through the loading scene
    };
    for (const Case& c : cases) {
        open(c.screen);
        frames(2);
        std::string from = scene().name();
        escape();
        EXPECT_TRUE(untilScene(c.backTo, 600)) << from;
    }
}

TEST_F(EscapeKey, PausesResumesAndClosesTheSettingsInAMission) {
    playMission(2);
    escape();
    EXPECT_TRUE(General::pause);
    EXPECT_TRUE(general().pauseUi->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    escape();
    EXPECT_FALSE(General::pause);
    EXPECT_FALSE(general().pauseUi->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);

    escape();
    ASSERT_TRUE(press("SettingsButton"));
    ASSERT_TRUE(general().settingsUi->activeSelf());
    escape();  // the settings close as their close button closes them
    EXPECT_FALSE(general().settingsUi->activeSelf());
    EXPECT_TRUE(general().pauseUi->activeSelf());
    escape();
    EXPECT_FALSE(general().pauseUi->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(EscapeKey, PausesWhileScopedInThoughThePauseButtonIsHidden) {
    playMission(2);
    object("ZoomSlider").get<engine::Slider>()->setValue(20);
    seconds(1);
    ASSERT_FALSE(object("PauseButton").activeInHierarchy());
    escape();
    EXPECT_TRUE(General::pause);
    EXPECT_EQ(Time::timeScale(), 0);
}

// The last target through the bullet camera (or the rifle's kill-shot
// bullet): Escape does nothing in flight, and on the result panel it does
// what the panel's main-menu button does.
void EscapeKey::killShotThenResult(const char* frontEnd) {
    engine::Settings settings;
    settings.frontEnd = frontEnd;
    engine::setSettings(settings);
    playMission(2);
    if (std::string(frontEnd) == "rifle") {
        ASSERT_TRUE(press("ScopeButton"));
        seconds(1);  // the rifle comes up to the eye
    } else {
        ASSERT_TRUE(until([&] { return live<game::Player_Controller>().ready; }, 600));
    }
    engine::Object& target = object("mission2Char");
    auto hooks = scenes::scriptHooks();
    // A marksman keeps the aim on the walking man for a moment, then fires.
    for (int i = 0; i < 30; i++) {
        ASSERT_TRUE(hooks.aim(target, "body"));
        frames(1);
    }
    ASSERT_TRUE(hooks.aim(target, "body"));
    ASSERT_TRUE(hooks.aimed(target));
    ASSERT_TRUE(press("FireButton"));
    ASSERT_TRUE(until([] { return Time::timeScale() < 0.5f; }, 120)) << "the bullet camera starts";
    for (int i = 0; i < 3; i++) {
        escape();
        EXPECT_FALSE(General::pause);
        EXPECT_FALSE(general().pauseUi->activeSelf());
    }
    ASSERT_TRUE(until([&] { return general().completePanel->activeSelf(); }, 60 * 120));
    escape();
    EXPECT_FALSE(General::pause) << "the result panel does not pause";
    EXPECT_TRUE(untilScene("Loading", 60)) << "its main-menu button leads through the loading scene";
}

TEST_F(EscapeKey, IgnoredInTheBulletCameraAndLeavesTheResultPanelForTheMenu) {
    killShotThenResult("sniper");
}

TEST_F(EscapeKey, IgnoredInTheRiflesKillShotAndLeavesTheResultPanelForTheMenu) {
    killShotThenResult("rifle");
}

}  // namespace
