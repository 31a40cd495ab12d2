#include "game/core/FirstRunDefaults.h"

#include "engine/prefs/Prefs.h"
#if __has_include("engine/audio/Audio.h")
#include "engine/audio/Audio.h"
#define SNIPER_HAS_AUDIO 1
#endif
#include "game/core/Loading.h"
#include "game/menus/MainMenuScript.h"

namespace game {

namespace Prefs = engine::Prefs;

// The listener's master volume; full volume in a build without the audio layer.
float currentMasterVolume() {
#ifdef SNIPER_HAS_AUDIO
    return engine::AudioListener::volume;
#else
    return 1.0f;
#endif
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
    Loading::onceLevel = true;
    Prefs::setInt("FirstTime", -1);
}

void refillEmptyEnergy() {
    if (Prefs::getInt("energy") == 0) Prefs::setInt("energy", 10);
}

}  // namespace game
