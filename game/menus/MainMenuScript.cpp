/*
 * Drives the main menu from the prefs store. At start the saved volume, sensitivity and quality
 * are put into the widgets and the device, and an online check begins in the background. Each
 * update then redraws the mission card, level, balances and quality highlight from stored values
 * and writes the sliders back, so buttons mostly change a key or a member and leave the redraw to
 * the next frame. Doors to other screens set leveltoload before they load a scene. Buttons find
 * their methods by name through reflect.
 */
#include "game/menus/MainMenuScript.h"

#include <cmath>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/host/Connectivity.h"
#include "engine/host/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/ads/AdMoments.h"
#include "game/ads/PromotedApps.h"
#include "game/core/Balance.h"
#include "game/core/LoadWithProgress.h"
#include "game/menus/DeviceSettings.h"
#include "game/menus/EnergyShop.h"
#include "game/menus/ExperienceLevels.h"
#include "game/menus/MissionTexts.h"
#include "game/mission/General.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

// --- start-up ---------------------------------------------------------------

void MainMenuScript::start() {
    // Must come before setResolution below, which uses the width and height computed here.
    computeScreenSize();
    engine::Time::setTimeScale(1);
    device::unpauseListener();
    // The bar takes the stored volume before the first update, which copies the bar to the device
    // and the device to the store; otherwise the bar's scene value would overwrite the player's
    // setting.
    if (volumeBar) volumeBar->setValue(engine::Prefs::getFloat("volume"));
    device::setMasterVolume(engine::Prefs::getFloat("volume"));
    qualityLevel = getInt("quality");
    // The answer arrives frames later through the callback; until then the link buttons act on the
    // value connectionStatus already has.
    startSequence("checkInternetConnection",
                  checkInternetConnection([](bool online) { connectionStatus = online; }));
    // A one-shot request to open on the level page, cleared here so that the next start shows the
    // main page again.
    if (General::nextBool) {
        if (mainObject) mainObject->setActive(false);
        if (levelsPanel) levelsPanel->setActive(true);
        General::nextBool = false;
    }
    // The screen is resized once; a later start that finds res set leaves the resolution alone.
    if (!res) {
        device::setResolution(width, height, true);
        res = true;
    }
    // claimRewardFunction sets "init" to 1, so a player who has claimed the gift is not offered it
    // again.
    if (getInt("init") == 1 && welcomePanel) welcomePanel->object().setActive(false);
    // Filled from the store for the same reason as the volume bar: storeSliderSettings writes the
    // slider back each frame.
    if (sensitivitybar) sensitivitybar->setValue(engine::Prefs::getFloat("sensitivity"));
    // Missions run from 1 to 30, so a stored 31 wraps to 1 and MainMenuMissionHandler again finds
    // a card.
    if (getInt("nextmission") > 30)
        setInt("nextmission", 1);
    else
        setInt("currentmission", getInt("nextmission"));
    // Sends the bar's value through the device and reads it back, so the bar ends on the volume
    // the device reports.
    if (volumeBar) {
        device::setMasterVolume(volumeBar->value());
        volumeBar->setValue(device::masterVolume());
    }
}

// 90 % of the screen, rounded to the nearest whole pixel (ties to even).
void MainMenuScript::computeScreenSize() {
    // A 1366 x 768 screen gives 1229.4 and 691.2, stored as 1229 x 691.
    width = static_cast<int>(std::nearbyint(0.9 * device::screenWidth()));
    height = static_cast<int>(std::nearbyint(0.9 * device::screenHeight()));
}

// --- every frame ----------------------------------------------------------------

void MainMenuScript::update() {
    MainMenuMissionHandler();
    eraseStoreOnDebugKey();
    // Buying is offered below 10 energy; at 10 or more the button goes grey.
    if (getEnergyButton) getEnergyButton->interactable = getInt("energy") < 10;
    spinLoadingImage();
    // Runs before showLevelAndBalances, which needs the level and maxXpPoints this call may
    // change.
    MaxXpHandler(maxXpPoints);
    showLevelAndBalances();
    if (volumeBar) device::setMasterVolume(volumeBar->value());
    // Stores what the device holds, not the bar, so a volume step is kept on a screen without a
    // slider.
    engine::Prefs::setFloat("volume", device::masterVolume());
    SetQualityLevel();
    storeSliderSettings();
}

// The H key erases every key of the store: a developer's reset, so it only
// works when the settings switch the debug keys on.
void MainMenuScript::eraseStoreOnDebugKey() {
    // The rest of the same update writes "volume" and "sensitivity" back, so those two keys
    // reappear right after a reset.
    if (engine::settings().debugKeys && engine::Input::getKeyDown(engine::Key::H)) engine::Prefs::deleteAll();
}

// Turns by a fixed step per call, so the speed follows the frame rate.
void MainMenuScript::spinLoadingImage() {
    if (loadingImge) loadingImge->transform().rotate(engine::Vec3(0, 0, -5));
}

void MainMenuScript::showLevelAndBalances() {
    if (experienceText) experienceText->text = "等级 " + std::to_string(getInt("xplevel"));
    // At level 3 the threshold is 60, so 45 experience fills the bar to 0.75.
    temp = xpBarFill(maxXpPoints);
    if (xpBar) xpBar->fillAmount = temp;
    if (gold) gold->text = std::to_string(getInt("gold"));
    if (cash) cash->text = std::to_string(getInt("cash"));
}

// With no slider the member is stored as it stands, which is how the steps of SensitivityUp and
// SensitivityDown reach the store.
void MainMenuScript::storeSliderSettings() {
    if (sensitivitybar) sensitivity = sensitivitybar->value();
    engine::Prefs::setFloat("sensitivity", sensitivity);
}

// The player's levels count from 1 and the device's from 0. A pick of 3 is returned as it is; with
// no pick, device level 1 gives 2.
int MainMenuScript::levelInForce() {
    return qualityLevel >= 1 && qualityLevel <= 3 ? qualityLevel : device::qualityLevel() + 1;
}

void MainMenuScript::SetQualityLevel() {
    // Until the player picks a level ("quality" is 0 in a new store) the
    // game plays at the settings' level: that one is highlighted, and kept.
    if (qualityLevel >= 1 && qualityLevel <= 3) device::setQualityLevel(qualityLevel - 1);
    // Pointers to the references let the loop skip a highlight the scene lacks. Exactly one index
    // can match levelInForce, so lighting one also puts out the others.
    engine::Ref<engine::Image>* highlights[3] = {&qualityLevel1, &qualityLevel2, &qualityLevel3};
    for (int i = 0; i < 3; ++i)
        if (*highlights[i]) (*highlights[i])->setEnabled(i + 1 == levelInForce());
}

void MainMenuScript::MainMenuMissionHandler() {
    int n = getInt("nextmission");
    // Outside 1 to 30 there is no card, so the texts already on screen stay. Mission 12 reads
    // entry 11.
    if (n < 1 || n > 30) return;
    const MissionCard& card = kMissionCards[n - 1];
    if (primaryTitle) primaryTitle->text = card.title;
    if (missionNumber) missionNumber->text = card.number;
    if (ObjectiveText) ObjectiveText->text = card.objective;
    // The rewards shown are fixed texts, the same for each mission, and do not come from the card.
    if (cashReward) cashReward->text = "500";
    if (goldReward) goldReward->text = "50";
    if (missionBar) missionBar->fillAmount = card.barFill;
}

// --- doors to the other screens -----------------------------------------------------

void MainMenuScript::PlayFunction() {
    ads::ButtonClickAD();
    // The level page belongs to this same scene, so the switch is a swap of two objects with no
    // load; start does the same swap for nextBool.
    if (mainObject) mainObject->setActive(false);
    if (levelsPanel) levelsPanel->setActive(true);
}

// The armory opens its purchase screen straight away: the loading scene only
// knows the start screen, the mission and the main menu.
void MainMenuScript::ArmoryFunction() {
    // Set before the sequence starts, so the target is in place by the time any loading code runs.
    leveltoload = 1;
    startSequence("LoadAsync", LoadAsync(armoryScene));
}

void MainMenuScript::BarracksFunction() {
    leveltoload = 4;
    startSequence("LoadAsync", LoadAsync(barracksScene));
}

void MainMenuScript::Backbutton() {
    if (exitUi) exitUi->show();
}

void MainMenuScript::QuitYesbutton() {
    // This load does not go through LoadAsync, so the loading panel and image have to be raised by
    // hand.
    if (loadingPanel) loadingPanel->setActive(true);
    if (loadingImge) loadingImge->setActive(true);
    leveltoload = 0;
    engine::Runtime::current().scenes().loadSceneAsync(1);
}

engine::Sequence MainMenuScript::LoadAsync(int index) {
    return loadWithProgress(index, progress, loadingPanel, loadingImge);
}

// --- links -------------------------------------------------------------------------------

engine::Sequence MainMenuScript::checkInternetConnection(std::function<void(bool)> action) {
    engine::ConnectivityProbe probe(engine::settings().probeUrl);
    // An empty optional means the probe is still running, so the loop tests for the presence of an
    // answer, not its value: a reply of false ends it too. One poll a frame keeps the menu
    // responsive.
    std::optional<bool> result;
    while (!(result = probe.poll())) co_await engine::nextFrame();
    // action is a by-value parameter, so the coroutine owns it across the frames it waits; a
    // reference could dangle by now.
    action(*result);
}

// Uses the result of the earlier check and makes no new one. Offline, the notice opens in place of
// the page, and nothing happens if the scene has no such panel.
void MainMenuScript::openWhenOnline(const std::string& url) {
    if (connectionStatus)
        engine::urlOpener().open(url);
    else if (noInternetPanel)
        noInternetPanel->setActive(true);
}

void MainMenuScript::MoreFunction() {
    openWhenOnline(engine::settings().developerUrl);
}
void MainMenuScript::PrivacyButton() {
    openWhenOnline(engine::settings().privacyUrl);
}
void MainMenuScript::PellicorAd() {
    openWhenOnline(pellicorMenuStoreUrl());
}
void MainMenuScript::Skarnet() {
    openWhenOnline(promotedStoreUrl(PromotedApp::Skarnet));
}

void MainMenuScript::RateUsFunction() {
    if (!connectionStatus && noInternetPanel) noInternetPanel->setActive(true);
}
void MainMenuScript::Drevnik() {
    RateUsFunction();
}

void MainMenuScript::OkButton() {
    if (noInternetPanel) noInternetPanel->setActive(false);
}

// --- welcome gift and energy shop ---------------------------------------------------------

void MainMenuScript::claimRewardFunction() {
    // The amounts replace the balances instead of adding to them: 2000 cash would become 500. This
    // belongs to a new store, before anything has been earned.
    setInt("cash", 500);
    setInt("gold", 5);
    // start reads this key to keep the welcome panel away on later visits.
    setInt("init", 1);
    if (rewardPanel) rewardPanel->show();
    if (rewardImg) rewardImg->sprite = welcomeRewardImage;
    if (rewardtext) rewardtext->text = "500 金钱, 5 黄金";
    if (rewardTitle) rewardTitle->text = "欢迎礼物";
    if (welcomePanel) welcomePanel->hide();
}

// Not capped at 10: the shop may fill the meter beyond full.
void MainMenuScript::EnergyOnCash() {
    buyEnergy({"cash", 1500, 8, 5});
}

// No redraw is needed after a purchase, since update prints both balances from the store each
// frame.
void MainMenuScript::EnergyOnGold() {
    buyEnergy({"gold", 200, 9, 5});
}

void MainMenuScript::ADEngnry() {
    ads::VideoAD();
}
void MainMenuScript::ShowBanner() {
    ads::ButtonClickAD();
}

// --- settings --------------------------------------------------------------------------------

void MainMenuScript::LowQuality() {
    // The member takes effect at the next SetQualityLevel, while the key is what start reads on a
    // later visit; setting just one would lose the choice or delay it.
    qualityLevel = 1;
    setInt("quality", 1);
}
void MainMenuScript::MediumQuality() {
    qualityLevel = 2;
    setInt("quality", 2);
}
void MainMenuScript::HighQuality() {
    qualityLevel = 3;
    setInt("quality", 3);
}

// The sliders win on the next frame; these steps matter where a screen has no slider.
void MainMenuScript::SensitivityUp() {
    // The limit is tested before the step: 3.5 goes to 4 and stays there.
    if (sensitivity < 4) sensitivity += 0.5f;
}
void MainMenuScript::SensitivityDown() {
    // Mirrors SensitivityUp at the low end: 1 goes to 0.5 and stops.
    if (sensitivity > 0.5f) sensitivity -= 0.5f;
}
void MainMenuScript::IncreaseVolume() {
    // The next update stores the stepped volume when no volume bar overrides it.
    device::stepVolumeUp();
}
void MainMenuScript::DecreaseVolume() {
    device::stepVolumeDown();
}

void MainMenuScript::GetInput(const std::string& name) {
    // The text is stored as it comes, an empty one included.
    engine::Prefs::setString("name", name);
}
void MainMenuScript::PlayButtonSound() {
    if (buttonSound) buttonSound->play();
}

// --- by name ----------------------------------------------------------------------------------

void MainMenuScript::reflect(engine::Members& m) {
    // The strings here are what callers search for, as KeyboardShortcuts does with findOp, so keep
    // them when a C++ name changes.
    m.field("exitUi", exitUi);
    m.field("xpBar", xpBar);
    m.field("experienceText", experienceText);
    m.field("welcomePanel", welcomePanel);
    m.field("rewardPanel", rewardPanel);
    m.field("rewardtext", rewardtext);
    m.field("rewardTitle", rewardTitle);
    m.field("rewardImg", rewardImg);
    m.field("welcomeRewardImage", welcomeRewardImage);
    m.field("gold", gold);
    m.field("cash", cash);
    m.field("volumeBar", volumeBar);
    m.field("sensitivitybar", sensitivitybar);
    m.field("qualityLevel1", qualityLevel1);
    m.field("qualityLevel2", qualityLevel2);
    m.field("qualityLevel3", qualityLevel3);
    m.field("loadingPanel", loadingPanel);
    m.field("loadingImge", loadingImge);
    m.field("buttonSound", buttonSound);
    m.field("getEnergyButton", getEnergyButton);
    m.field("missionBar", missionBar);
    m.field("primaryTitle", primaryTitle);
    m.field("missionNumber", missionNumber);
    m.field("ObjectiveText", ObjectiveText);
    m.field("cashReward", cashReward);
    m.field("goldReward", goldReward);
    m.field("mainObject", mainObject);
    m.field("levelsPanel", levelsPanel);
    m.field("noInternetPanel", noInternetPanel);
    m.field("armoryScene", armoryScene);
    m.field("barracksScene", barracksScene);
    m.field("maxXpPoints", maxXpPoints);
    m.field("temp", temp);
    m.field("progress", progress);
    m.field("width", width);
    m.field("height", height);

    m.op("PlayFunction", [this] { PlayFunction(); });
    m.op("ArmoryFunction", [this] { ArmoryFunction(); });
    m.op("BarracksFunction", [this] { BarracksFunction(); });
    m.op("Backbutton", [this] { Backbutton(); });
    m.op("QuitYesbutton", [this] { QuitYesbutton(); });
    m.op("MoreFunction", [this] { MoreFunction(); });
    m.op("PrivacyButton", [this] { PrivacyButton(); });
    m.op("RateUsFunction", [this] { RateUsFunction(); });
    m.op("OkButton", [this] { OkButton(); });
    m.op("claimRewardFunction", [this] { claimRewardFunction(); });
    m.op("EnergyOnCash", [this] { EnergyOnCash(); });
    m.op("EnergyOnGold", [this] { EnergyOnGold(); });
    m.op("ADEngnry", [this] { ADEngnry(); });
    m.op("ShowBanner", [this] { ShowBanner(); });
    m.op("LowQuality", [this] { LowQuality(); });
    m.op("MediumQuality", [this] { MediumQuality(); });
    m.op("HighQuality", [this] { HighQuality(); });
    m.op("SensitivityUp", [this] { SensitivityUp(); });
    m.op("SensitivityDown", [this] { SensitivityDown(); });
    m.op("IncreaseVolume", [this] { IncreaseVolume(); });
    m.op("DecreaseVolume", [this] { DecreaseVolume(); });
    m.opWithArg("GetInput", [this](const std::string& a) { GetInput(a); });
    m.op("PlayButtonSound", [this] { PlayButtonSound(); });
    m.op("PellicorAd", [this] { PellicorAd(); });
    m.op("Skarnet", [this] { Skarnet(); });
    m.op("Drevnik", [this] { Drevnik(); });
    // These names resolve to operations that do nothing, so a caller looking one up finds it and
    // the call has no effect.
    for (const char* none : {"CloseRewardPanel", "RewardedVideoAd", "AdsInitilization", "HideBanner"})
        m.op(none, [] {});
    // Also run by update; by name they refresh the highlight or the mission card at once.
    m.op("SetQualityLevel", [this] { SetQualityLevel(); });
    m.op("MainMenuMissionHandler", [this] { MainMenuMissionHandler(); });
    // atoi turns text that is not a number into 0, so such an argument loads index 0. leveltoload
    // is not set on this route and keeps its last value.
    m.opWithArg("LoadAsync", [this](const std::string& a) {
        startSequence("LoadAsync", LoadAsync(std::atoi(a.c_str())));
    });
}

}  // namespace game
