// The main menu: level display, welcome gift, energy shop, next-mission
// handling, settings, links and the debug erase key.
#include "engine/input/Input.h"
#include "engine/render/KeyboardFocus.h"
#include "engine/render/PointerRouter.h"
#include "engine/render/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/core/Loading.h"
#include "game/menus/DeviceSettings.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/TopBar.h"
#include "game/mission/General.h"
#include "game/rewards/SpinningRewardSystem.h"
#include "game/rewards/WheelSectors.h"
#include "tests/unit/menus/MenuFixture.h"

using game::MainMenuScript;
using namespace menutest;

namespace {

// Each test stores the prefs it needs, opens the scene, runs at least one frame and then reads
// widgets, prefs and the static fields of MainMenuScript. Opening the menu again inside a test
// stands for a later visit in the same process, so stored prefs and statics carry over from the
// first visit.
struct MainMenu : MenuFixture {
    MainMenuScript& menu() { return live<MainMenuScript>(); }
    // Whatever the menu should find when it starts has to be stored before this call. The
    // connection flag is the opposite case: opening the menu sets it from its own probe, so a test
    // that wants to be online sets it afterwards.
    void openMenu() {
        open(scenes::kMainMenu);
        frames(1);
    }
};

}  // namespace

TEST_F(MainMenu, FreshInstallShowsLevelOneAfterTheFirstFrame) {
    openMenu();
    EXPECT_EQ(pref("xplevel"), 1);
    EXPECT_EQ(pref("xp"), 0);
    EXPECT_EQ(menu().experienceText->text, "等级 1");
    EXPECT_FLOAT_EQ(menu().xpBar->fillAmount, 0.f) << "no threshold yet on the first frame: an empty bar";
    frames(1);
    // The threshold is only there from the second frame on, which is why one more frame runs
    // before this read.
    EXPECT_EQ(menu().maxXpPoints, 20);
}

TEST_F(MainMenu, WelcomeGiftReplacesTheBalancesAndIsNotOfferedAgain) {
    // The balances differ from the gift on purpose: adding it would give 1300 cash and 45 gold,
    // replacing gives 500 and 5.
    setPref("cash", 800);
    setPref("gold", 40);
    openMenu();
    ASSERT_TRUE(object("WelcomePanel").activeSelf());
    ASSERT_TRUE(press("ClaimRewardButton"));
    EXPECT_EQ(pref("cash"), 500);
    EXPECT_EQ(pref("gold"), 5);
    // This pref is what keeps the panel closed on the next visit; other tests store it up front to
    // get past the gift.
    EXPECT_EQ(pref("init"), 1);
    EXPECT_EQ(menu().rewardtext->text, "500 金钱, 5 黄金");
    EXPECT_EQ(menu().rewardTitle->text, "欢迎礼物");
    EXPECT_EQ(menu().rewardImg->sprite, menu().welcomeRewardImage);
    EXPECT_TRUE(object("RewardPanel").activeSelf());
    // The panel may take a moment to close after the claim, so it is checked only after half a
    // second, when the balance text has been refreshed too.
    seconds(0.5f);
    EXPECT_FALSE(object("WelcomePanel").activeSelf());
    EXPECT_EQ(menu().cash->text, "500");

    openMenu();  // the next visit
    EXPECT_FALSE(object("WelcomePanel").activeSelf());
}

// Each purchase answers on the message strip: what it sold, or why not.
TEST_F(MainMenu, EnergyShopConditions) {
    // One purchase attempt: the state before it, the currency used, the state expected after it
    // and the message. A refused purchase repeats its starting values in the "after" columns.
    struct Case {
        int energy, cash, gold;
        bool byCash;
        int energyAfter, cashAfter, goldAfter;
        const char* answer;
    };
    // A purchase adds 5 energy for 1500 cash or 200 gold. With 8 energy and 1500 cash it leaves 13
    // energy and no cash, while 1499 cash is refused and nothing changes. The limits differ by
    // currency: at 9 energy gold still buys, cash does not.
    const Case cases[] = {
        {9, 5000, 500, true, 9, 5000, 500, "能量快满了，用掉一些再买"},  // cash needs 8 or less
        {9, 5000, 500, false, 14, 5000, 300, "购买成功：+5 能量"},       // gold at 9 goes past full
        {8, 1500, 0, true, 13, 0, 0, "购买成功：+5 能量"},
        {8, 1499, 0, true, 8, 1499, 0, "没有足够的金钱!!!"},
        {5, 0, 199, false, 5, 0, 199, "没有足够的黄金!!!"},
        {10, 9000, 900, true, 10, 9000, 900, "能量已满，无法再加"},
        {10, 9000, 900, false, 10, 9000, 900, "能量已满，无法再加"},
        {12, 0, 0, false, 12, 0, 0, "能量已满，无法再加"},  // full says so before the purse does
    };
    openMenu();
    auto& answer = *object("ToastText").get<engine::Text>();
    for (const Case& c : cases) {
        setPref("energy", c.energy);
        setPref("cash", c.cash);
        setPref("gold", c.gold);
        // Cleared so that a case cannot pass on the answer of the case before it; several
        // neighbouring rows expect the same text.
        answer.text.clear();
        // The methods are called directly, so their own checks are tested even at 10 and 12
        // energy, where the button that leads to the shop no longer answers. No frame runs between
        // the writes and the call.
        if (c.byCash)
            menu().EnergyOnCash();
        else
            menu().EnergyOnGold();
        EXPECT_EQ(pref("energy"), c.energyAfter) << c.energy << (c.byCash ? " by cash" : " by gold");
        EXPECT_EQ(pref("cash"), c.cashAfter);
        EXPECT_EQ(pref("gold"), c.goldAfter);
        EXPECT_EQ(answer.text, c.answer);
    }
    EXPECT_TRUE(object("Toast").activeSelf());
}

TEST_F(MainMenu, EnergyButtonIsInteractableOnlyBelowFull) {
    // 9 is the last value below the full 10, so the two halves of the test sit on either side of
    // the limit.
    setPref("energy", 9);
    openMenu();
    EXPECT_TRUE(menu().getEnergyButton->interactable);
    setPref("energy", 10);
    // The button follows the pref when a frame runs, not at the moment the pref is written.
    frames(1);
    EXPECT_FALSE(menu().getEnergyButton->interactable);
    // press() reports false for a button that is not interactable, which makes it usable as a
    // check here.
    EXPECT_FALSE(press("GetEnergyButton"));
}

TEST_F(MainMenu, NextMissionAboveThirtyGoesBackToOneWithoutTouchingTheCurrentMission) {
    // 31 is the first value past the thirty missions. The current mission is set to 17, which is
    // neither 31 nor 1, so a copy of either number would show.
    setPref("nextmission", 31);
    setPref("currentmission", 17);
    openMenu();
    EXPECT_EQ(pref("nextmission"), 1);
    EXPECT_EQ(pref("currentmission"), 17);

    // Within the range the menu does copy the next mission into the current one, and the title,
    // number and bar follow it.
    setPref("nextmission", 7);
    openMenu();
    EXPECT_EQ(pref("currentmission"), 7);
    EXPECT_EQ(menu().primaryTitle->text, "屋顶");
    EXPECT_EQ(menu().missionNumber->text, "7/30");
    // The bar is not the plain ratio of the number above it: 7 / 30 would be about 0.233.
    EXPECT_FLOAT_EQ(menu().missionBar->fillAmount, 0.204f);
}

TEST_F(MainMenu, NextBoolOpensTheMissionSelectPageOnce) {
    // The flag is static and is read when the menu opens, so it must be set before openMenu().
    game::General::nextBool = true;
    setPref("nextmission", 1);
    openMenu();
    EXPECT_FALSE(object("MainPage").activeSelf());
    EXPECT_TRUE(object("LevelsPanel").activeSelf());
    EXPECT_FALSE(game::General::nextBool);
    // The first visit cleared the flag, so this one lands on the main page again.
    openMenu();
    EXPECT_TRUE(object("MainPage").activeSelf());
}

TEST_F(MainMenu, QualityButtonsStoreTheLevelAndMoveTheHighlight) {
    setPref("quality", 1);
    openMenu();
    EXPECT_TRUE(menu().qualityLevel1->enabled());
    EXPECT_FALSE(menu().qualityLevel3->enabled());
    menu().HighQuality();
    frames(1);
    EXPECT_EQ(pref("quality"), 3);
    EXPECT_EQ(MainMenuScript::qualityLevel, 3);
    // The stored level counts from 1 and the device level from 0, so the stored 3 is device level
    // 2.
    EXPECT_EQ(game::device::qualityLevel(), 2);
    EXPECT_FALSE(menu().qualityLevel1->enabled());
    EXPECT_TRUE(menu().qualityLevel3->enabled());
}

// A new store has no "quality": the settings' level is the one played, and
// the one the settings panel and the top bar show.
TEST_F(MainMenu, UntilALevelIsPickedTheSettingsLevelIsShown) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        game::device::setQualityLevel(level);
        // 0 stands for "nothing picked yet"; the menu then has to leave the device level as it is
        // and only display it.
        setPref("quality", 0);
        openMenu();
        EXPECT_EQ(game::device::qualityLevel(), level) << "kept";
        // Collected after openMenu() in every pass, so that the pointers lead into the menu that
        // is live now. Index i matches the device level, which counts from 0.
        engine::Ref<engine::Image>* highlights[3] = {&menu().qualityLevel1, &menu().qualityLevel2,
                                                     &menu().qualityLevel3};
        for (int i = 0; i < 3; ++i) EXPECT_EQ((*highlights[i])->enabled(), i == level) << i;
        open(scenes::kRegionLevels);
        frames(2);
        auto& top = live<game::TopBar>();
        ASSERT_TRUE(top.qualityText);
        // qualityName() takes the number counted from 1, hence level + 1.
        EXPECT_EQ(top.qualityText->text, game::TopBar::qualityName(level + 1));
    }
}

TEST_F(MainMenu, SlidersWinOverTheStepButtonsAndAreStoredEveryFrame) {
    engine::Prefs::setFloat("sensitivity", 2.f);
    engine::Prefs::setFloat("volume", 0.5f);
    openMenu();
    // Both steps are undone by the next frame, because the sliders still stand at the stored 2 and
    // 0.5 and their values are written over the changed ones.
    menu().SensitivityUp();
    menu().IncreaseVolume();
    frames(1);
    EXPECT_FLOAT_EQ(MainMenuScript::sensitivity, 2.f);
    EXPECT_FLOAT_EQ(game::device::masterVolume(), 0.5f);
    // Moving the slider is enough: one frame later the new value is in the prefs, with no button
    // to confirm it.
    menu().sensitivitybar->setValue(3.f);
    menu().volumeBar->setValue(0.25f);
    frames(1);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("sensitivity"), 3.f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("volume"), 0.25f);
}

TEST_F(MainMenu, LinksOpenOnlyWhenOnline) {
    openMenu();
    EXPECT_FALSE(MainMenuScript::connectionStatus) << "the shipped probe address is empty: offline";
    for (const char* button : {"MoreButton", "PrivacyButton", "RateButton", "SkarnetButton"}) {
        ASSERT_TRUE(press(button));
        EXPECT_TRUE(object("NoInternetPanel").activeSelf()) << button;
        // The panel is closed before the next round, so that each button has to open it by itself.
        ASSERT_TRUE(press("OkButton"));
        EXPECT_FALSE(object("NoInternetPanel").activeSelf());
    }
    EXPECT_TRUE(engine::urlOpener().opened().empty());

    // Set by hand after the menu has opened, since opening it left the flag false.
    MainMenuScript::connectionStatus = true;
    press("MoreButton");
    press("PrivacyButton");
    press("RateButton");  // online: no effect
    EXPECT_FALSE(object("NoInternetPanel").activeSelf());
    // The list is compared as a whole, so it checks the order of the two pages and also that the
    // rate button added nothing.
    EXPECT_EQ(engine::urlOpener().opened(),
              (std::vector<std::string>{engine::settings().developerUrl, engine::settings().privacyUrl}));
}

TEST_F(MainMenu, TheEraseKeyWorksOnlyWithDebugKeysOn) {
    setPref("cash", 1234);
    openMenu();
    engine::Input::queueKeyTap(engine::Key::H);
    frames(2);
    EXPECT_EQ(pref("cash"), 1234) << "a single key must not wipe a player's progress";

    // A fresh Settings object replaces the whole set, so everything but the debug keys is at its
    // default from here on.
    engine::Settings s;
    s.debugKeys = true;
    engine::setSettings(s);
    engine::Input::queueKeyTap(engine::Key::H);
    frames(1);
    // The key itself has to be gone; a balance of 0 would not be enough.
    EXPECT_FALSE(engine::Prefs::hasKey("cash"));
}

TEST_F(MainMenu, ResolutionIsLoweredOncePerProcess) {
    openMenu();
    EXPECT_EQ(live<MainMenuScript>().width, 1152);  // 90 % of 1280 x 720
    EXPECT_EQ(live<MainMenuScript>().height, 648);
    EXPECT_EQ(engine::Screen::width(), 1152);
    openMenu();
    // Lowering it again would take 90 % of 1152, about 1037, and the count would be 2. The static
    // flag checked below outlives the scene, so the second visit can tell that the step is done.
    EXPECT_EQ(game::device::resolutionChanges(), 1);
    EXPECT_EQ(engine::Screen::width(), 1152) << "the second visit leaves the resolution alone";
    EXPECT_TRUE(MainMenuScript::res);
}

TEST_F(MainMenu, ArmoryAndBarracksOpenTheirScreens) {
    openMenu();
    ASSERT_TRUE(press("ArmoryButton"));
    // The loading panel is up as soon as the press returns, before the scene changes.
    EXPECT_TRUE(object("LoadingPanel").activeSelf());
    EXPECT_TRUE(untilScene("Armory"));

    openMenu();
    ASSERT_TRUE(press("BarracksButton"));
    EXPECT_TRUE(untilScene("RegionLevels"));
    EXPECT_EQ(MainMenuScript::leveltoload, 4);
}

TEST_F(MainMenu, QuitConfirmationGoesThroughTheLoadingSceneToTheStartScreen) {
    setPref("FirstTime", -1);     // a later run: the first-run defaults are written
    game::Loading::once = false;  // the first pass of this process is behind us
    openMenu();
    ASSERT_TRUE(press("BackButton"));
    // The confirmation's own button is pressed only after a frame has run with the exit panel
    // open.
    frames(1);
    ASSERT_TRUE(press("QuitYesButton"));
    EXPECT_EQ(MainMenuScript::leveltoload, 0);
    // The loading scene is only passed through, so it has to be caught here, before waiting for
    // the start screen.
    EXPECT_TRUE(until([&] { return scene().buildIndex() == scenes::kLoading; }));
    EXPECT_TRUE(untilScene("StartGame"));
}

TEST_F(MainMenu, ButtonsClick) {
    openMenu();
    // Silence is checked first, so that the sound heard below can only come from the press.
    EXPECT_FALSE(menu().buttonSound->isPlaying());
    ASSERT_TRUE(press("SettingsButton"));
    EXPECT_TRUE(menu().buttonSound->isPlaying());
}

// While a pop-up is open nothing beneath it answers: no click reaches a
// button of the page (wherever it lies, inside the panel's outline or not)
// and Tab walks the pop-up's own buttons only.
TEST_F(MainMenu, PopupsHoldEveryPressAndTheFocus) {
    struct Case {
        const char* opener;  // pressed to open it (empty: open from the start)
        const char* panel;
    } cases[] = {
        {"", "WelcomePanel"},
        {"SettingsButton", "SettingsPanel"},
        {"GetEnergyButton", "EnergyShop"},
        {"TopBarEnergyButton", "TopBarEnergyShop"},
        {"DailyBonusButton", "DailyBonusPanel"},
        {"WheelButton", "WheelPanel"},
        {"StoreButton", "StorePanel"},
        {"BackButton", "ExitPanel"},
        {"MoreButton", "NoInternetPanel"},  // offline
    };
    // Climbs from the object to the root of its tree. The panel itself counts as inside.
    auto inside = [](const engine::Object& o, const engine::Object& panel) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (&t->object() == &panel) return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // With 0 the welcome panel opens by itself. In the other cases 1 keeps it away, as it
        // would hold the press on the opener.
        setPref("init", *c.opener ? 1 : 0);
        // Below full, so that the energy buttons among the openers are interactable.
        setPref("energy", 5);
        openMenu();
        if (*c.opener) {
            ASSERT_TRUE(press(c.opener));
        }
        seconds(0.5f);  // grown in
        engine::Object& panel = object(c.panel);
        ASSERT_TRUE(panel.activeInHierarchy());
        // Laid out once the panel has reached its size, so the rectangles are final. The same
        // frame serves the pointer check and the focus check below.
        engine::render::UiFrame f = engine::render::layoutUi(rt.scenes().liveScenes(), {1280, 720});
        int beneath = 0;
        for (auto* b : scene().findComponents<engine::Button>()) {
            const engine::render::UiNode* n = f.find(&b->object());
            // Counts only buttons that would answer if the pop-up were not there: laid out,
            // interactable and outside the panel.
            if (!n || !b->interactable || inside(b->object(), panel)) continue;
            ++beneath;
            engine::Vec2 mid(n->rect.x + n->rect.w / 2, n->rect.y + n->rect.h / 2);
            // Hitting another control or none at all is fine; only getting this very button back
            // means that the click went through.
            EXPECT_NE(engine::render::controlAt(f, mid), b) << b->object().name << " answers beneath";
        }
        // Without this the loop above would also pass on a page where it found no buttons to test.
        EXPECT_GT(beneath, 5) << "the page's buttons are there, only out of reach";
        engine::render::KeyboardFocus focus;
        // Each tap gets an input frame of its own. Twelve steps give the focus ample chance to
        // leave the pop-up if it could.
        for (int i = 0; i < 12; ++i) {
            engine::Input::queueKeyTap(engine::Key::Tab);
            engine::Input::beginFrame();
            focus.frame(f);
            engine::Input::endFrame();
            // An assertion rather than an expectation, because the next line dereferences the
            // pointer.
            ASSERT_NE(focus.focused(), nullptr);
            EXPECT_TRUE(inside(focus.focused()->object(), panel)) << focus.focused()->object().name;
        }
    }
}

// The wheel as drawn agrees with the rules: at every angle the wedge under
// the pointer (straight up) is the sector the stop pays, and in a gap none is.
// A wedge runs clockwise from the top through its fill of a turn, turned
// counter-clockwise by its world angle.
TEST_F(MainMenu, TheWedgeUnderThePointerIsTheSectorThatPays) {
    setPref("init", 1);
    openMenu();
    ASSERT_TRUE(press("WheelButton"));
    auto& wheel = live<game::SpinningRewardSystem>();
    for (float angle :
         {30.f, 46.f, 69.f, 91.f, 114.5f, 136.f, 180.f, 224.f, 247.f, 269.f, 314.f, 350.f, 10.f}) {
        // The angle is set directly, with no spin, so each position is exact and the test does not
        // depend on chance.
        wheel.setAngle(angle);
        // Holds 0 while no wedge is under the pointer, the wedge's number for one, and -1 once a
        // second is found. As -1 is no wedge number, overlapping wedges fail the comparison below.
        int under = 0;
        for (int k = 1; k <= game::kWheelSectors; ++k) {
            engine::Object& wedge = object(("Wedge" + std::to_string(k)).c_str());
            auto* img = wedge.get<engine::Image>();
            ASSERT_EQ(img->sprite, "wedge");
            // The world angle runs counter-clockwise and is negated to get a clockwise start. A
            // wedge at 20 degrees starts at 340, so the pointer lies 20 degrees into it; with a
            // fill of 0.125 it covers 45 degrees and is the one under the pointer.
            float start = engine::wrapAngle360(-wedge.transform().eulerAngles().z);
            float pointer = engine::wrapAngle360(360.f - start);  // the top, clockwise from the wedge's start
            if (pointer < img->fillAmount * 360.f) under = under ? -1 : k;
        }
        const game::WheelSector* pays = game::wheelSectorAt(angle);
        // A null sector means the stop pays nothing, which has to match a pointer that stands over
        // no wedge.
        EXPECT_EQ(under, pays ? pays->number : 0) << "at " << angle << " degrees";
    }
}
