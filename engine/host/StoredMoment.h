#pragma once
// The moments the reward timers keep in the store ("energyTime",
// "DailyBonus", "timeHr", "PlayDate"), read and written one way for all.
//
// A player may put the clock years ahead for one visit (a claim, a spin, an
// energy point spent) and then put it right. A timer that trusted that stored
// moment would stay locked until the far date and count down from thousands
// of hours. So a stored moment later than now counts as now, and is written
// back as now: nothing waits longer than its own period.
#include <optional>
#include <string>

#include "engine/host/Clock.h"

namespace engine {

// The moment under `key`, never later than the clock's now. Empty when the key
// is absent or its text does not read as a date.
std::optional<DateTime> readStoredMoment(const std::string& key);

// Time from the moment under `key` to now, never negative; empty as above.
std::optional<TimeSpan> timeSinceStoredMoment(const std::string& key);

// Writes the clock's now under `key`.
void storeNow(const std::string& key);

}  // namespace engine
