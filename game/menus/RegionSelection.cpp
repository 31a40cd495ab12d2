/*
 * Runs the mission-select page by redrawing it from stored state on every update, so a tile press
 * only has to record a number. Lock badges and the start button follow the "missionN" preferences,
 * while the detail area, tints and scroll position follow the shared selectedMission. A start goes
 * from StartMissionDelay through a timed sequence to StartMissionButton, which checks energy,
 * charges it, sets the loading destination and begins the scene load.
 */
#include "game/menus/RegionSelection.h"

#include <cstdio>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/ads/AdMoments.h"
#include "game/core/EnergyManager.h"
#include "game/core/LoadWithProgress.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MissionTexts.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

namespace {
// Unlock keys "mission2" .. "mission30", picked out of a fixed list by number.
const std::string& missionKey(int n) {
    // Built once, on the first call, because the update pass asks for 29 keys every time. Entries
    // 0 and 1 stay empty. The index is not checked, so n must lie in 0 to 30.
    static const auto keys = [] {
        std::array<std::string, RegionSelection::kMissions + 1> k;
        for (int i = 2; i <= RegionSelection::kMissions; ++i) k[i] = "mission" + std::to_string(i);
        return k;
    }();
    return keys[n];
}
const engine::Color kSelectedTint{1, 1, 1, 1};
// The f suffix keeps this a float division, giving about 0.59; in integers 150 / 255 would be 0
// and the tiles black.
const engine::Color kOtherTint{150 / 255.f, 150 / 255.f, 150 / 255.f, 1};
}  // namespace

// Mission 1 needs no stored key. The range test comes before the lookup, so a number such as 31
// gives false without reaching past the key list.
bool RegionSelection::isOpen(int n) {
    return n == 1 || (n >= 2 && n <= kMissions && getInt(missionKey(n)) == 1);
}

// selectedMission is static and outlives the page, so it is set again from "nextmission" here.
// Clearing lul allows one new scroll. "currentmission" is written here only when the next mission
// is 1; otherwise it keeps its value until a tile is pressed.
void RegionSelection::start() {
    lul = false;
    energyNeeded = 1;
    selectedChapter = 1;
    selectedMission = getInt("nextmission");
    if (getInt("nextmission") == 1) selectMission(1);
    engine::Time::setTimeScale(1);
}

void RegionSelection::update() {
    if (loadingImge) loadingImge->transform().rotate(engine::Vec3(0, 0, -5));
    MissionLockPrefs();
    MissionHandlerChapter1();
}

void RegionSelection::MissionLockPrefs() {
    for (int n = 2; n <= kMissions; ++n)
        if (lock[n]) lock[n]->setActive(!isOpen(n));
}

// A selection outside 1 to 30 leaves the page as it was, which also protects the s - 1 table
// indexes in the helpers.
void RegionSelection::MissionHandlerChapter1() {
    int s = selectedMission;
    if (s < 1 || s > kMissions) return;
    showDetails(s);
    tintTiles(s);
    scrollOnce(s);
    enableStart(s);
}

// Only the texts vary by mission; rewards, energy and weapon requirement are the same for all 30.
// The energy "1" is plain text, separate from energyNeeded.
void RegionSelection::showDetails(int s) {
    const MissionBrief& b = kMissionBriefs[s - 1];
    if (missionName) missionName->text = b.title;
    if (missionDetails) missionDetails->text = b.story;
    if (mainObjective) mainObjective->text = b.objective;
    if (cashReward) cashReward->text = "500";
    if (goldReward) goldReward->text = "50";
    if (energyRequired) energyRequired->text = "1";
    if (weaponRequired) weaponRequired->text = "二级武器要求";
}

void RegionSelection::tintTiles(int s) {
    for (int i = 0; i < kMissions; ++i)
        if (mission[i]) mission[i]->color = (i + 1 == s) ? kSelectedTint : kOtherTint;
}

// Once a page start, so that the player can scroll freely afterwards.
void RegionSelection::scrollOnce(int s) {
    // This runs on every update, so without the flag the list would be pulled back while the
    // player scrolls it.
    if (lul) return;
    if (chutiyapa) chutiyapa->setValue(kMissionBriefs[s - 1].scroll);
    lul = true;
}

// Mission 1 returns early because it has no lock badge and is open from the beginning.
void RegionSelection::enableStart(int s) {
    if (s == 1) {
        if (startMissionButton) startMissionButton->interactable = true;
        return;
    }
    bool open = isOpen(s);
    if (lock[s]) lock[s]->setActive(!open);
    if (startMissionButton) startMissionButton->interactable = open;
}

// The static drives this page at the next update; the preference keeps the choice beyond it.
void RegionSelection::selectMission(int n) {
    selectedMission = n;
    setInt("currentmission", n);
}

void RegionSelection::StartMissionDelay() {
    startSequence("StartButtonNewFunction", StartButtonNewFunction());
}

// The panel and sound come first so the player gets a response during the 2.5 second wait; energy
// is checked only after it.
engine::Sequence RegionSelection::StartButtonNewFunction() {
    if (loadingPanel) loadingPanel->setActive(true);
    if (reloadSource && reloadSound) reloadSource->playOneShot(reloadSound);
    co_await engine::wait(2.5f);
    StartMissionButton();
}

void RegionSelection::StartMissionButton() {
    ads::ButtonClickAD();
    ads::setPlaying(true);
    // Tested before the charge, so a refused start costs no energy and loads nothing. The check
    // uses energyNeeded but the charge below is a literal 1, so a new price has to change both,
    // along with the text in showDetails.
    if (getInt("energy") < energyNeeded) {
        if (noEnergyPanel) noEnergyPanel->setActive(true);
        return;
    }
    EnergyManager::chargeForMission(1);
    // Set before the load begins, since the loading scene takes its destination from this flag; 1
    // means the mission.
    MainMenuScript::leveltoload = 1;
    startSequence("LoadAsync", LoadAsync(1));
}

void RegionSelection::EnergyBack() {
    if (noEnergyPanel) noEnergyPanel->setActive(false);
}

// Both pages live in the same scene, so going back only swaps which one is active.
void RegionSelection::Backbutton() {
    if (mainObject) mainObject->setActive(true);
    if (levelsObject) levelsObject->setActive(false);
}

engine::Sequence RegionSelection::LoadAsync(int index) {
    return loadWithProgress(index, progress, loadingPanel, loadingImge);
}

void RegionSelection::reflect(engine::Members& m) {
    m.field("loadingImge", loadingImge);
    m.field("progress", progress);
    m.field("loadingPanel", loadingPanel);
    m.field("levelsObject", levelsObject);
    m.field("mainObject", mainObject);
    m.field("selectedChapter", selectedChapter);
    m.field("missionName", missionName);
    m.field("missionDetails", missionDetails);
    m.field("mainObjective", mainObjective);
    m.field("cashReward", cashReward);
    m.field("goldReward", goldReward);
    m.field("energyRequired", energyRequired);
    m.field("weaponRequired", weaponRequired);
    m.field("startMissionButton", startMissionButton);
    // Tile names count from 1 but the array from 0, so "mission1" is element 0. The locks below
    // use the mission number itself as the index.
    for (int i = 1; i <= kMissions; ++i) m.field("mission" + std::to_string(i), mission[i - 1]);
    for (int i = 2; i <= kMissions; ++i) m.field("lock" + std::to_string(i), lock[i]);
    m.field("energyNeeded", energyNeeded);
    m.field("chutiyapa", chutiyapa);
    m.field("lul", lul);
    m.field("noEnergyPanel", noEnergyPanel);
    m.field("reloadSource", reloadSource);

    for (int i = 1; i <= kMissions; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Mission%02d", i);
        // i is captured by value: the handler runs long after the loop has ended, when a reference
        // would dangle. The names are zero-padded, as in "Mission01", unlike the tile fields.
        m.op(name, [this, i] { selectMission(i); });
    }
    m.op("StartMissionDelay", [this] { StartMissionDelay(); });
    m.op("StartButtonNewFunction",
         [this] { startSequence("StartButtonNewFunction", StartButtonNewFunction()); });
    m.op("StartMissionButton", [this] { StartMissionButton(); });
    m.op("EnergyBack", [this] { EnergyBack(); });
    m.op("Backbutton", [this] { Backbutton(); });
    m.opWithArg("LoadAsync", [this](const std::string& a) {
        // atoi turns text that is not a number into 0, which would request scene 0.
        startSequence("LoadAsync", LoadAsync(std::atoi(a.c_str())));
    });
    m.op("MissionLockPrefs", [this] { MissionLockPrefs(); });
    m.op("MissionHandlerChapter1", [this] { MissionHandlerChapter1(); });
}

}  // namespace game
