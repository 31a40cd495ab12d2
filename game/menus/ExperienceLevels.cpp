/*
 * Maps a level to the xp it needs and carries stored xp over into the next level.
 */
#include "game/menus/ExperienceLevels.h"

#include "engine/prefs/Prefs.h"

namespace game {

int xpThreshold(int level) {
    if (level <= 0) return 0;
    if (level <= 19) return 20 * level;
    if (level == 20) return 420;
    // Level 19 needs 380, 20 needs 420, 21 needs 440 and 28 needs 580.
    if (level <= 28) return 20 * level + 20;
    if (level == 29) return 600;
    return 1000;
}

void MaxXpHandler(int& maxXpPoints) {
    int level = engine::Prefs::getInt("xplevel");
    // Below level 1 the caller's own value stays and serves as the threshold.
    if (level >= 1) maxXpPoints = xpThreshold(level);
    int xp = engine::Prefs::getInt("xp");
    // One level at most per call: level 1 with 50 xp becomes level 2 with 30, which the next call
    // tests against 40.
    if (xp >= maxXpPoints) {
        engine::Prefs::setInt("xp", xp - maxXpPoints);
        engine::Prefs::setInt("xplevel", level + 1);
    }
}

float xpBarFill(int maxXpPoints) {
    if (maxXpPoints == 0) return 0.f;
    return static_cast<float>(engine::Prefs::getInt("xp")) / static_cast<float>(maxXpPoints);
}

}  // namespace game
