/*
 * Runs the region level screen around one static number, levelNumber, and the stored region. Tile
 * and arrow buttons change the number, then the handler of the current region copies that level's
 * row from a text table to the screen and sets the energy and experience that a start will need.
 * Unlock keys in the prefs store decide which tiles look open and whether the start button
 * responds; for region 1 this is worked out again each frame. A start passes the experience,
 * energy and rifle checks before it charges energy, stores the level and loads the next scene.
 * Buttons reach the methods by name through reflect.
 */
#include "game/menus/LevelsHandler.h"

#include <cstdio>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/EnergyManager.h"
#include "game/core/LoadWithProgress.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/RegionLevelTexts.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

namespace {
// Unlock keys, picked out of fixed lists by level number (index = level).
const char* const kTrainYardKeys[16] = {"",
                                        "",
                                        "trainyard2",
                                        "trainyard3",
                                        "trainyard4",
                                        "trainyard5",
                                        "trainyard6",
                                        "trainyard7",
                                        "trainyard8",
                                        "trainyard9",
                                        "trainyard10",
                                        "trainyard11",
                                        "trainyard12",
                                        "trainyard13",
                                        "trainyard14",
                                        "trainyard15"};
// Lookups begin at level 2, so the first two entries are never read; they keep index equal to
// level. The count given to lockStartFor must stay one below the array size: 10 for these 11
// entries.
const char* const kShipKeys[11] = {"",      "",      "ship2", "ship3", "ship4", "ship5",
                                   "ship6", "ship7", "ship8", "ship9", "ship10"};
// Levels 2 to 9 have a key, which matches the count of 9 passed by LockPrefsForDestroyedCity.
const char* const kZombieKeys[10] = {"",        "",        "zombie2", "zombie3", "zombie4",
                                     "zombie5", "zombie6", "zombie7", "zombie8", "zombie9"};

// One message covers both experience and energy, because NextButton tests the two in a single
// condition.
const char* const kNotReady =
    "你的<color=orange>经验等级</color>不够高或者你的<color=orange>能量不足</color>无法开始这个任务 !!!";
// Indexed by the tier that NextButton computes, 1 to 3; slot 0 is a filler.
const char* const kNeedsTier[4] = {"", "你必须选择<color=orange>一级武器</color>才能玩这个任务 !!!",
                                   "你必须选择<color=orange>二级武器</color>才能玩这个任务 !!!",
                                   "你必须选择<color=orange>三级武器</color>才能玩这个任务 !!!"};

// An unset reference is skipped, here and in setText, so a scene may leave out parts of the screen
// and the handlers still run.
void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
void setText(const engine::Ref<engine::Text>& t, const char* s) {
    if (t) t->text = s;
}
}  // namespace

// Read from the store on each call, so a change of region takes effect at the next handler without
// any copy to refresh.
int LevelsHandler::region() {
    return getInt("selectedregion");
}

// levelNumber is static and is not reset here, so the screen opens on the level it held before.
// Regions 1 and 2 show their texts at once, region 3 sets the start button and lock notice, and
// region 4 gets just its title and backdrop from RegionHandler.
void LevelsHandler::start() {
    lulKam = false;
    switch (region()) {
        case 1:
            TrainYardDescriptionAndOtherStuffHandler();
            break;
        case 2:
            ShipDescriptionAndOtherStuffHandler();
            break;
        case 3:
            LockPrefsForDestroyedCity();
            break;
        default:
            break;
    }
    RegionHandler();
    StartingPrefsfunction();
}

void LevelsHandler::update() {
    preselectWeapon();
    // The flag is set even when the handler returns early for another region or a level outside 1
    // to 15, so this is one attempt per start, not a retry until texts appear.
    if (scene().name() == "Station" && !lulKam) {
        TrainYardDescriptionAndOtherStuffHandler();
        lulKam = true;
    }
    // Repeated each frame, so a tile pressed through LevelFunc gets its new look and start state
    // on the next update without a call of its own.
    if (region() == 1) LockPrefsForTrainStation();
    spinLoadingImage(loadingImage);
}

// Writes the rifle choice each frame from the level number: level 3 selects 1, level 7 selects 2
// if "gun2" is 1, level 12 selects 3 if "gun3" is 1. Level 5 matches no branch and keeps the
// stored rifle, as does a higher level whose rifle is not owned. NextButton then compares this
// same key with the tier it needs.
void LevelsHandler::preselectWeapon() {
    int n = levelNumber;
    if (n <= 4)
        setInt("ingamesniper", 1);
    else if (n >= 6 && n <= 10 && getInt("gun2") == 1)
        setInt("ingamesniper", 2);
    else if (n >= 11 && getInt("gun3") == 1)
        setInt("ingamesniper", 3);
}

// --- regions and levels ------------------------------------------------------------

void LevelsHandler::RegionHandler() {
    static const char* const titles[5] = {"", "火车的院子里", "卡车高度 ", " 营地", "废弃城市"};
    int r = region();
    // Guards the index into titles; any other region leaves the title and backdrops as the scene
    // has them.
    if (r < 1 || r > 4) return;
    setText(regionTitleText, titles[r]);
    const engine::Ref<engine::Object>* backdrops[4] = {&area69, &city, &desert, &zombified};
    // Region r owns backdrop r - 1 and the other three go off: region 2 leaves just city showing.
    for (int i = 0; i < 4; ++i) setActive(*backdrops[i], i == r - 1);
}

// Puts the lock on tiles 2 to 15 whose key is not 1. LockPrefsForTrainStation leaves a tile that
// is neither open nor selected untouched, so those tiles depend on this first pass for their lock.
void LevelsHandler::StartingPrefsfunction() {
    for (int i = 2; i <= kTiles; ++i)
        if (getInt(kTrainYardKeys[i]) != 1) setActive(region1Locked[i - 1], true);
}

void LevelsHandler::showLevel() {
    switch (region()) {
        case 1:
            TrainYardDescriptionAndOtherStuffHandler();
            break;
        case 2:
            ShipDescriptionAndOtherStuffHandler();
            break;
        case 3:
            DestroyedCityDescriptionAndOtherStuffHandler();
            break;
        default:
            break;
    }
}

// The displayed texts and the enforced number come from the same row but are separate fields:
// xpText is what the player reads, xpNeeded is what NextButton compares. Change both together.
void LevelsHandler::showTexts(const RegionLevel& l) {
    setText(numberOfLevels, l.number);
    setText(missionText, l.title);
    setText(descriptionText, l.story);
    setText(mainObjective, l.objective);
    setText(cashReward, l.cash);
    setText(goldReward, l.gold);
    setText(energyRequired, l.energyText);
    setText(xpRequired, l.xpText);
    setText(weaponRequired, l.weaponText);
    xpLevelRequired = l.xpNeeded;
}

void LevelsHandler::TrainYardDescriptionAndOtherStuffHandler() {
    // Returning before any write keeps the last texts and costs. It also makes the call harmless
    // when another region is selected or no level has been picked yet (levelNumber 0).
    if (region() != 1 || levelNumber < 1 || levelNumber > 15) return;
    showTexts(kTrainYardLevels[levelNumber - 1]);
    energyToDeduct = 2;
    // Bands of five levels: 5 gives tier 1, 6 gives 2, 11 gives 3.
    gunsLevelRequired = levelNumber <= 5 ? 1 : levelNumber <= 10 ? 2 : 3;
}

void LevelsHandler::ShipDescriptionAndOtherStuffHandler() {
    if (region() != 2 || levelNumber < 1 || levelNumber > 10) return;
    showTexts(kShipLevels[levelNumber - 1]);
    energyToDeduct = 1;
    gunsLevelRequired = 2;
}

void LevelsHandler::DestroyedCityDescriptionAndOtherStuffHandler() {
    if (region() != 3 || levelNumber < 1 || levelNumber > 9) return;
    showTexts(kCityLevels[levelNumber - 1]);
    energyToDeduct = 1;
    gunsLevelRequired = 3;
}

void LevelsHandler::LevelFunc(int n) {
    switch (region()) {
        case 1:
            levelNumber = n;
            TrainYardDescriptionAndOtherStuffHandler();
            break;
        case 2:
            // The tiles offer numbers up to 15 but the ship has 10 levels, so tile 13 selects
            // level 10. Region 3 instead ignores a tile past its last level and keeps the
            // selection.
            levelNumber = n <= 10 ? n : 10;
            ShipDescriptionAndOtherStuffHandler();
            break;
        case 3:
            if (n > 9) return;
            levelNumber = n;
            DestroyedCityDescriptionAndOtherStuffHandler();
            break;
        default:
            break;
    }
}

void LevelsHandler::LevelNextButton() {
    // Indexed by region, with slot 0 unused; these ends must match the upper limits tested in the
    // three description handlers.
    static const int lastLevel[4] = {0, 15, 10, 9};
    int r = region();
    if (r < 1 || r > 3) return;
    // On the last level the number stays put and the same briefing is shown again.
    if (levelNumber <= lastLevel[r] - 1) levelNumber++;
    showLevel();
}

void LevelsHandler::LevelPreviousButton() {
    int r = region();
    if (r < 1 || r > 3 || levelNumber <= 1) return;
    levelNumber--;
    showLevel();
    // Refreshes the tiles at once instead of waiting for the next update.
    if (r == 1) LockPrefsForTrainStation();
}

// --- tile looks and the start button ------------------------------------------------

void LevelsHandler::tileLook(int i, bool selected, bool open, bool locked) {
    // Tile lists count from 0 and levels from 1, so level 15 uses entry 14; each list must keep
    // kTiles entries.
    setActive(region1Selected[i - 1], selected);
    setActive(region1Unlocked[i - 1], open);
    setActive(region1Locked[i - 1], locked);
}

void LevelsHandler::LockPrefsForTrainStation() {
    // The button and the lock notice are set as opposites in one place so that they cannot
    // disagree.
    auto allowStart = [this](bool on) {
        if (nextButton) nextButton->interactable = on;
        setActive(lockedImage, !on);
    };
    // Level 1 has no unlock key and can be started at once.
    if (levelNumber == 1) {
        setActive(region1Selected[0], true);
        allowStart(true);
    } else {
        setActive(region1Unlocked[0], true);
    }
    for (int i = 2; i <= kTiles; ++i) {
        // Four cases come from two flags. With level 4 selected and keys up to 5 set, tile 4 looks
        // selected, tile 5 open, and tile 6 matches no branch and keeps its earlier look.
        bool open = getInt(kTrainYardKeys[i]) == 1;
        bool current = levelNumber == i;
        if (open && current) {
            tileLook(i, true, false, false);
            allowStart(true);
        } else if (open) {
            tileLook(i, false, true, false);
        } else if (current) {
            tileLook(i, false, false, true);
            allowStart(false);
        }
    }
}

// Sets the start button and lock notice for the selected level from its key. Level 1 needs no key;
// a level outside 1 to count returns with both left as they were.
void LevelsHandler::lockStartFor(const char* const* keys, int count) {
    bool open = true;
    if (levelNumber >= 2 && levelNumber <= count)
        open = getInt(keys[levelNumber]) == 1;
    else if (levelNumber != 1)
        return;
    if (nextButton) nextButton->interactable = open;
    setActive(lockedImage, !open);
}

void LevelsHandler::LockPrefsForShip() {
    lockStartFor(kShipKeys, 10);
}
void LevelsHandler::LockPrefsForDestroyedCity() {
    lockStartFor(kZombieKeys, 9);
}

// --- starting a level --------------------------------------------------------------

void LevelsHandler::showError(const char* message) {
    setActive(errorPanel, true);
    setText(errorText, message);
}

// The band of the level decides the rifle, whatever the level's own tier says.
// A charged start of any region with levels goes on the same way, so that no
// energy is taken for a start that leads nowhere.
void LevelsHandler::NextButton() {
    if (getInt("xplevel") < xpLevelRequired || getInt("energy") < energyToDeduct) {
        showError(kNotReady);
        return;
    }
    // Level 5 asks for rifle 1, level 6 for rifle 2 and level 11 for rifle 3. The error texts use
    // the same number as their index.
    int tier = levelNumber <= 5 ? 1 : levelNumber <= 10 ? 2 : 3;
    if (getInt("ingamesniper") != tier) {
        showError(kNeedsTier[tier]);
        return;
    }
    // Charged after the checks above, so a refused start costs no energy.
    EnergyManager::chargeForMission(energyToDeduct);
    setInt("levelnumber", levelNumber);
    int r = region();
    if (r < 1 || r > 3) return;
    MainMenuScript::leveltoload = 6;
    engine::Runtime::current().scenes().loadScene(launchScene);
}

void LevelsHandler::backbutton() {
    // The number is static and outlives this screen; resetting it makes the next visit begin at
    // level 1.
    levelNumber = 1;
    MainMenuScript::leveltoload = 2;
    startSequence("LoadAsync", LoadAsync(backScene));
}

engine::Sequence LevelsHandler::LoadAsync(int index) {
    return loadWithProgress(index, progress, loadingPanel, loadingImage);
}

void LevelsHandler::CloseError() {
    setActive(errorPanel, false);
}
void LevelsHandler::InAppButton() {
    setActive(inAppPanel, true);
}
void LevelsHandler::CloseInappButton() {
    setActive(inAppPanel, false);
}
void LevelsHandler::GetEnergyButton() {
    setActive(getEnergyPanel, true);
}
void LevelsHandler::CloseGetEnergyButton() {
    setActive(getEnergyPanel, false);
}

// --- by name ----------------------------------------------------------------------------

void LevelsHandler::reflect(engine::Members& m) {
    // These strings are the lookup keys for fields and operations, so they must stay as they are
    // even if a C++ member is renamed.
    m.field("area69", area69);
    m.field("city", city);
    m.field("desert", desert);
    m.field("zombified", zombified);
    m.field("regionTitleText", regionTitleText);
    m.field("numberOfLevels", numberOfLevels);
    m.field("missionText", missionText);
    m.field("descriptionText", descriptionText);
    m.field("mainObjective", mainObjective);
    m.field("cashReward", cashReward);
    m.field("goldReward", goldReward);
    m.field("energyRequired", energyRequired);
    m.field("xpRequired", xpRequired);
    m.field("weaponRequired", weaponRequired);
    m.field("energyToDeduct", energyToDeduct);
    m.field("xpLevelRequired", xpLevelRequired);
    m.field("gunsLevelRequired", gunsLevelRequired);
    m.field("errorPanel", errorPanel);
    m.field("errorText", errorText);
    m.field("loadingPanel", loadingPanel);
    m.field("loadingImage", loadingImage);
    m.field("progress", progress);
    m.field("nextButton", nextButton);
    m.field("lockedImage", lockedImage);
    m.field("region1Selected", region1Selected);
    m.field("region1Unlocked", region1Unlocked);
    m.field("region1Locked", region1Locked);
    m.field("lulKam", lulKam);
    m.field("inAppPanel", inAppPanel);
    m.field("getEnergyPanel", getEnergyPanel);
    m.field("launchScene", launchScene);
    m.field("backScene", backScene);

    for (int n = 1; n <= kTiles; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%dFunc", n);
        // n is captured by value, so each operation keeps its own level; the longest name,
        // "Level15Func", takes 12 of the 16 bytes with its terminator.
        m.op(name, [this, n] { LevelFunc(n); });
    }
    m.op("LevelNextButton", [this] { LevelNextButton(); });
    m.op("LevelPreviousButton", [this] { LevelPreviousButton(); });
    m.op("NextButton", [this] { NextButton(); });
    m.op("backbutton", [this] { backbutton(); });
    m.op("CloseError", [this] { CloseError(); });
    m.op("InAppButton", [this] { InAppButton(); });
    m.op("CloseInappButton", [this] { CloseInappButton(); });
    m.op("GetEnergyButton", [this] { GetEnergyButton(); });
    m.op("CloseGetEnergyButton", [this] { CloseGetEnergyButton(); });
    m.op("RegionHandler", [this] { RegionHandler(); });
    m.op("StartingPrefsfunction", [this] { StartingPrefsfunction(); });
    m.op("LockPrefsForTrainStation", [this] { LockPrefsForTrainStation(); });
    m.op("LockPrefsForShip", [this] { LockPrefsForShip(); });
    m.op("LockPrefsForDestroyedCity", [this] { LockPrefsForDestroyedCity(); });
    m.op("TrainYardDescriptionAndOtherStuffHandler", [this] { TrainYardDescriptionAndOtherStuffHandler(); });
    m.op("ShipDescriptionAndOtherStuffHandler", [this] { ShipDescriptionAndOtherStuffHandler(); });
    m.op("DestroyedCityDescriptionAndOtherStuffHandler",
         [this] { DestroyedCityDescriptionAndOtherStuffHandler(); });
}

}  // namespace game
