#pragma once
// What the mission benchmarks start from: the process as it is when a
// mission is about to load (clock, input, sound and random source at their
// start, an empty store past the first launch with "currentmission" set, the
// default settings, the shared flags at their start values).
#include <memory>

#include "engine/core/Settings.h"
#include "engine/prefs/Prefs.h"
#include "scenes/Game.h"

namespace bench {

inline void freshProcessAtMission(int mission) {
    engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
    engine::Prefs::setInt("FirstTime", -1);
    engine::Prefs::setInt("currentmission", mission);
    engine::setSettings(engine::Settings{});
    scenes::resetProcessState();
}

}  // namespace bench
