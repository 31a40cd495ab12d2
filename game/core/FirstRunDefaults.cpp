/*
 * Fills the store and two shared flags for a first run, and tops up an empty meter.
 * `Loading::start` calls the first before it chooses a destination and the second after it has
 * started the load.
 */
#include "game/core/FirstRunDefaults.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Loading.h"
#include "game/menus/MainMenuScript.h"

namespace game {

namespace Prefs = engine::Prefs;

float currentMasterVolume() {
    return engine::AudioListener::volume;
}

void writeFirstRunDefaults() {
    MainMenuScript::leveltoload = 1;  // the first run plays mission 1, the tutorial
    Prefs::setInt("quality", 1);
    Prefs::setFloat("sensitivity", 5.0f);
    Prefs::setFloat("volume", currentMasterVolume());
    Prefs::setInt("nextmission", 1);
    Prefs::setInt("practice", 1);
    Prefs::setInt("ingamesniper", 1);
    Prefs::setInt("currentmission", 1);
    // Kept in memory, not in the store: until it is reset, `chooseDestination` turns every
    // destination but 2 into the mission.
    Loading::onceLevel = true;
    Prefs::setInt("FirstTime", -1);
}

void refillEmptyEnergy() {
    if (Prefs::getInt("energy") == 0) Prefs::setInt("energy", 10);
}

}  // namespace game
