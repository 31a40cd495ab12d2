#pragma once
// The values a fresh store gets the first time the loading scene starts
// ("FirstTime" not -1), and the energy refill every start of it performs.
namespace game {

// Writes, in this order: destination 1 (the mission), "quality" 1,
// "sensitivity" 5.0, "volume" = the current master volume, "nextmission" 1,
// "practice" 1, "ingamesniper" 1, "currentmission" 1, `Loading.onceLevel`,
// and last "FirstTime" -1, so an interrupted first run writes them again.
void writeFirstRunDefaults();

// An empty meter (exactly 0) becomes full; any other value, negative too, stays.
void refillEmptyEnergy();

// The master volume the first run stores.
float currentMasterVolume();

}  // namespace game
