#pragma once
// The reward wheel's eight sectors by the wheel's local z angle (degrees,
// 0 <= angle < 360, bounds exclusive). Six pay, two pay nothing; the angles
// between sectors belong to none, and a wheel that stops there turns on.
namespace game {

enum class Payout { Cash, Gold, EnergyTwo, EnergyOne, Nothing };

struct WheelSector {
    int number;           // 1 .. 8 around the wheel
    float from, to;       // exclusive bounds in degrees; sector 8 reaches past 360
    const char* title;    // shown on the reward panel; empty for the two blank sectors
    const char* picture;  // "cash", "gold", "energy" or empty
    int index;            // reward index 1 .. 6; 0 for the blank sectors
    Payout payout;
    int amount;
    const char* rewardLine;
};

inline constexpr int kWheelSectors = 8;
extern const WheelSector kWheelSectorTable[kWheelSectors];

// The sector the angle falls in, or null in a gap. The angle is taken as it
// is, in 0 .. 360: sector 8's range past 360 is never reached.
const WheelSector* wheelSectorAt(float angle);

}  // namespace game
