#pragma once
// Experience levels: "xplevel" is the level, "xp" the experience collected
// towards the next one. Missions only add experience; the menu screens turn
// it into levels, one level a frame, with the step below.
namespace game {

// Experience needed to leave `level`: 20 x L up to 19, 420 at 20, 20 x L + 20
// from 21 to 28, 600 at 29 and 1000 from 30 on. 0 for a level of 0 or below,
// which has no threshold of its own.
int xpThreshold(int level);

// The level-up step run once a frame by every screen that shows the level.
// Sets `maxXpPoints` to the threshold of the stored level (kept as it is for a
// level of 0 or below) and, when "xp" reaches it, spends it on one level.
void MaxXpHandler(int& maxXpPoints);

// Fill of the experience bar: "xp" / `maxXpPoints`, and 0 while there is no
// threshold yet (the very first frame after a fresh install).
float xpBarFill(int maxXpPoints);

}  // namespace game
