#pragma once
// The region level screen's levels: train yard (15), ship (10) and the
// destroyed city (9), with their briefing texts, figures and requirements.
namespace game {

struct RegionLevel {
    const char* number;  // "L / count"
    const char* title;
    const char* story;
    const char* objective;
    const char* cash;
    const char* gold;
    const char* energyText;  // as shown; the charge is the region's own
    const char* xpText;
    int xpNeeded;  // experience level needed
    const char* weaponText;
};

extern const RegionLevel kTrainYardLevels[15];
extern const RegionLevel kShipLevels[10];
extern const RegionLevel kCityLevels[9];

}  // namespace game
