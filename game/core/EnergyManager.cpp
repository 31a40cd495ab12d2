#include "game/core/EnergyManager.h"

#include <cstdio>

#include "engine/host/StoredMoment.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Balance.h"

namespace game {

namespace Prefs = engine::Prefs;

namespace {
constexpr int kFull = 10;

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void EnergyManager::chargeForMission(int points) {
    addToBalance("energy", -points);
    missionCharge = points;
}

void EnergyManager::refundRefusedMission() {
    if (missionCharge != 0) addToBalance("energy", missionCharge);
    missionCharge = 0;
}

void EnergyManager::start() {
    seedEnergyTime();
    energy = Prefs::getInt("energy");
    catchUp();
    if (Prefs::getInt("energy") < 0) Prefs::setInt("energy", 0);
}

void EnergyManager::update() {
    showEnergyText();
    debugSpendKey();
    energy = Prefs::getInt("energy");
    if (energy > 9) {
        setText(energyTimer, "");
        setText(energyTitle, kTitleFull);
    } else {
        regenerate();
        setText(energyTitle, kTitleFilling);
    }
    showBar();
}

void EnergyManager::reflect(engine::Members& m) {
    m.field("energyTitle", energyTitle);
    m.field("energyTimer", energyTimer);
    m.field("energyBar", energyBar);
    m.field("energy", energy);
    m.field("currentEnergyTextBox", currentEnergyTextBox);
    m.field("regionEnergy", regionEnergy);
    m.field("autoAddTime", autoAddTime);
}

std::string EnergyManager::countdownText(int minutesPart, int secondsPart) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d : %02d", 2 - minutesPart, 59 - secondsPart);
    return buf;
}

void EnergyManager::seedEnergyTime() {
    if (Prefs::getInt("firstenergy") == 1) return;
    restartPeriod();
    Prefs::setInt("firstenergy", 1);
}

// Whole periods in the minutes part of the time away. A stored moment in the
// future (the clock was put back) reads as now: it credits nothing and the
// period starts again from now.
void EnergyManager::catchUp() {
    int stored = Prefs::getInt("energy");
    if (stored > 9) return;
    int k = elapsedSinceEnergyTime().minutes() / period();
    if (k < 0) k = 0;
    stored = saturatingAdd(stored, k);
    if (k > 0) restartPeriod();  // the rest of the running period is dropped
    if (stored > kFull) stored = kFull;
    Prefs::setInt("energy", stored);
}

void EnergyManager::showEnergyText() {
    std::string text = std::to_string(Prefs::getInt("energy")) + " / 10";
    setText(currentEnergyTextBox, text);
    setText(regionEnergy, text);
}

// A tester's shortcut, off unless the settings switch debug keys on.
void EnergyManager::debugSpendKey() {
    if (!engine::settings().debugKeys || !engine::Input::getKeyDown(engine::Key::Space)) return;
    int stored = Prefs::getInt("energy");
    if (stored <= 0) return;
    Prefs::setInt("energy", stored - 1);
    restartPeriod();
}

void EnergyManager::regenerate() {
    engine::TimeSpan elapsed = elapsedSinceEnergyTime();
    if (elapsed.minutes() < period()) {
        setText(energyTimer, countdownText(elapsed.minutes(), elapsed.seconds()));
        return;
    }
    addToBalance("energy", 1);
    restartPeriod();
}

// Whole tenths from empty to full; any other value leaves the bar as it was.
void EnergyManager::showBar() {
    if (energyBar && energy >= 0 && energy <= kFull)
        energyBar->fillAmount = static_cast<float>(energy) / kFull;
}

engine::TimeSpan EnergyManager::elapsedSinceEnergyTime() {
    auto since = engine::timeSinceStoredMoment("energyTime");
    if (!since) {
        restartPeriod();
        return {};
    }
    return *since;
}

void EnergyManager::restartPeriod() {
    engine::storeNow("energyTime");
}

// A period of less than a minute (bad scene data) would divide by zero.
int EnergyManager::period() const {
    return autoAddTime < 1 ? 1 : autoAddTime;
}

}  // namespace game
