/*
 * Holds the wheel's layout and prizes in one constant table, and finds a sector by scanning it in
 * angle order. The ranges do not overlap, so at most one row matches: 100 degrees gives sector 2,
 * a blank.
 */
#include "game/rewards/WheelSectors.h"

namespace game {

// clang-format off
const WheelSector kWheelSectorTable[kWheelSectors] = {
    {1,  24.032f,  68.227f, "小额现金奖励", "cash",   1, Payout::Cash,      500,  "500 金钱"},
    {2,  69.957f, 113.516f, "",             "",       0, Payout::Nothing,   0,    ""},
    {3, 115.f,    157.73f,  "2能量奖励",    "energy", 2, Payout::EnergyTwo, 2,    "2 能量奖励"},
    {4, 159.35f,  201.92f,  "巨额黄金奖励", "gold",   3, Payout::Gold,      15,   "15 黄金"},
    {5, 203.62f,  245.72f,  "大额现金奖励", "cash",   4, Payout::Cash,      1500, "1500 金钱"},
    {6, 247.85f,  290.327f, "",             "",       0, Payout::Nothing,   0,    ""},
    {7, 292.87f,  336.11f,  "小金包奖励",   "gold",   5, Payout::Gold,      45,   "45 黄金"},
    {8, 338.66f,  381.99f,  "1能量奖励",    "energy", 6, Payout::EnergyOne, 1,    "1 能量奖励"},
};
// clang-format on

const WheelSector* wheelSectorAt(float angle) {
    // Both tests are strict: 114 is past sector 2's end at 113.516 and short of sector 3's start
    // at 115, so it matches no row.
    for (const WheelSector& s : kWheelSectorTable)
        if (angle > s.from && angle < s.to) return &s;
    return nullptr;
}

}  // namespace game
