/*
 * Samples the object's position after the frame's updates and feeds it to the line renderer beside
 * it.
 */
#include "game/sniper/BulletTrail.h"

#include <glm/geometric.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Visuals.h"

namespace game {

void BulletTrail::lateUpdate() {
    auto* line = object().get<engine::LineRenderer>();
    if (!line) return;
    engine::Vec3 here = transform().position();
    auto& points = line->points;
    if (!points.empty() && glm::distance(points.back(), here) < spacing) return;
    points.push_back(here);
    // A call adds at most one point, so dropping one is enough to keep the limit.
    if (static_cast<int>(points.size()) > maxPoints) points.erase(points.begin());
}

void BulletTrail::reflect(engine::Members& m) {
    m.field("spacing", spacing);
    m.field("maxPoints", maxPoints);
}

}  // namespace game
