/*
 * Reverses the waypoint list in place, once at start, if check is set.
 */
#include "game/characters/AIWayPoints.h"

#include <algorithm>

namespace game {

void AIWayPoints::start() {
    if (check) std::reverse(waypoints.begin(), waypoints.end());
}

void AIWayPoints::reflect(engine::Members& m) {
    m.field("waypoints", waypoints);
    m.field("check", check);
}

}  // namespace game
