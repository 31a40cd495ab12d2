/*
 * Redraws the level, experience bar, balances and settings from stored and shared values on every
 * update. The buttons change only those values, through MainMenuScript's static flags, the device
 * volume or the energy shop, and the next update shows the result. Handlers therefore never touch
 * the widgets themselves.
 */
#include "game/menus/TopBar.h"

#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "game/menus/DeviceSettings.h"
#include "game/menus/EnergyShop.h"
#include "game/menus/ExperienceLevels.h"
#include "game/menus/MainMenuScript.h"

namespace game {

using engine::Prefs::getInt;

void TopBar::update() {
    // maxXpPoints has to be settled before xpBarFill uses it below. With settlesLevels off the
    // threshold is only looked up, and a stored level below 1 keeps the previous value.
    if (settlesLevels)
        MaxXpHandler(maxXpPoints);
    else if (getInt("xplevel") >= 1)
        maxXpPoints = xpThreshold(getInt("xplevel"));
    if (experienceText) experienceText->text = "等级 " + std::to_string(getInt("xplevel"));
    temp = xpBarFill(maxXpPoints);
    if (xpBar) xpBar->fillAmount = temp;
    if (gold) gold->text = std::to_string(getInt("gold"));
    if (cash) cash->text = std::to_string(getInt("cash"));
    showSettings();
}

const char* TopBar::qualityName(int level) {
    switch (level) {
        case 1:
            return "低";
        case 2:
            return "中";
        case 3:
            return "高";
        // An unknown level shows as blank text.
        default:
            return "";
    }
}

void TopBar::showSettings() {
    char buf[16];
    if (qualityText) qualityText->text = qualityName(MainMenuScript::levelInForce());
    if (sensitivityText) {
        std::snprintf(buf, sizeof buf, "%.1f", MainMenuScript::sensitivity);
        sensitivityText->text = buf;
    }
    if (volumeText) {
        // Adding 0.5 before the cast rounds to the nearest percent: 0.456 gives 46.1 and shows
        // 46%, where plain truncation would show 45%.
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(device::masterVolume() * 100.f + 0.5f));
        volumeText->text = buf;
    }
}

// Only the shared flag changes: the main menu reloads it from "quality" when it starts.
void TopBar::LowQuality() {
    MainMenuScript::qualityLevel = 1;
}
void TopBar::MediumQuality() {
    MainMenuScript::qualityLevel = 2;
}
void TopBar::HighQuality() {
    MainMenuScript::qualityLevel = 3;
}

void TopBar::SensitivityUp() {
    // Steps of 0.5 are exact in a float, so repeated presses do not drift. From 3.5 one press
    // gives 4, and further presses change nothing.
    if (MainMenuScript::sensitivity < 4) MainMenuScript::sensitivity += 0.5f;
}
void TopBar::SensitivityDown() {
    // Stops at 0.5, so stepping down from 1 cannot reach zero.
    if (MainMenuScript::sensitivity > 0.5f) MainMenuScript::sensitivity -= 0.5f;
}
void TopBar::IncreaseVolume() {
    device::stepVolumeUp();
}
void TopBar::DecreaseVolume() {
    device::stepVolumeDown();
}

void TopBar::GetInput(const std::string& name) {
    engine::Prefs::setString("name", name);
}

void TopBar::EnergyOnCash() {
    // Differs from the gold offer only in the first two values: "cash" with 1500 here, "gold" with
    // 200 there.
    buyEnergy({"cash", 1500, 8, 2});
}

void TopBar::EnergyOnGold() {
    buyEnergy({"gold", 200, 8, 2});
}

void TopBar::reflect(engine::Members& m) {
    m.field("xpBar", xpBar);
    m.field("experienceText", experienceText);
    m.field("gold", gold);
    m.field("cash", cash);
    m.field("maxXpPoints", maxXpPoints);
    m.field("temp", temp);
    m.field("settlesLevels", settlesLevels);
    m.field("qualityText", qualityText);
    m.field("sensitivityText", sensitivityText);
    m.field("volumeText", volumeText);
    // The lambda reads maxXpPoints when the operation is called, not when it is registered.
    m.op("MaxXpHandler", [this] { MaxXpHandler(maxXpPoints); });
    m.op("LowQuality", [this] { LowQuality(); });
    m.op("MediumQuality", [this] { MediumQuality(); });
    m.op("HighQuality", [this] { HighQuality(); });
    m.op("SensitivityUp", [this] { SensitivityUp(); });
    m.op("SensitivityDown", [this] { SensitivityDown(); });
    m.op("IncreaseVolume", [this] { IncreaseVolume(); });
    m.op("DecreaseVolume", [this] { DecreaseVolume(); });
    m.opWithArg("GetInput", [this](const std::string& a) { GetInput(a); });
    m.op("EnergyOnCash", [this] { EnergyOnCash(); });
    m.op("EnergyOnGold", [this] { EnergyOnGold(); });
    // These names are registered with empty actions, so calling them on this bar has no effect.
    for (const char* none :
         {"CloseRewardPanel", "QuitYesbutton", "MoreFunction", "Rate", "PrivacyPolicy", "RewardedVideoAd"})
        m.op(none, [] {});
}

}  // namespace game
