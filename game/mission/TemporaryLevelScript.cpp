/*
 * Stores the mission number and the follow-up scene before loading scene 1.
 */
#include "game/mission/TemporaryLevelScript.h"

#include <string>

#include "engine/app/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/MainMenuScript.h"

namespace game {

void TemporaryLevelScript::Level(int n) {
    engine::Prefs::setInt("currentmission", n);
    MainMenuScript::leveltoload = 2;
    engine::Runtime::current().scenes().loadScene(1);
}

void TemporaryLevelScript::reflect(engine::Members& m) {
    // n is captured by value, so each op keeps its own level number after the loop moves on.
    for (int n = 1; n <= kLevels; n++) m.op("Level" + std::to_string(n), [this, n] { Level(n); });
}

}  // namespace game
