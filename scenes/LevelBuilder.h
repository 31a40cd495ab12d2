#pragma once
// Builds a mission's town from its props: houses with framed windows, sills,
// doors, shop fronts or balconies and roof slabs, pitched roofs, boilers,
// containers, barricades, cars, streets with kerbs and the ground, each part
// with the surface it is made of. Every solid piece carries a box collider
// (so the aim ray stops at walls and the navigation mesh is carved around it);
// the decoration added for the eye carries none, so shots and walkers see the
// same town as ever.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "scenes/MissionData.h"

namespace scenes {

// What a block needs to know of the rest of the set to face the right way:
// the roads, and the post the player shoots from; and what a pitched roof
// needs to close its ends in the wall it stands on: the blocks (houses and
// boxes).
struct SetLayout {
    std::vector<PropSpec> streets;
    std::vector<PropSpec> blocks;
    engine::Vec3 post{0};
};
SetLayout setLayout(const MissionSpec& mission);

// The side of a block (an outward axis in its own space: +-x or +-z) that
// faces its nearest road; in a set without roads, the side toward the post.
// Shop fronts, balconies and the front door go there.
engine::Vec3 facadeSide(const PropSpec& house, const SetLayout& layout);

// What a block shows on its street side: a shop front (tall glass, fascia,
// awning), balconies with railings on the upper floors, or a plain front.
// The block's place decides, so a set always looks the same.
enum class HouseFront { Plain, Shop, Balconies };
HouseFront houseFront(const PropSpec& house);

// One prop under `parent`: a root object at the prop's position and yaw,
// with its parts below it. Named after `data.name`, or after its kind.
engine::Object& buildProp(engine::Scene& scene, const PropSpec& data, engine::Object& parent,
                          const SetLayout& layout = {});

// The whole set under `level`: every prop of the mission, then its street
// furniture (dressSet).
void buildSet(engine::Scene& scene, const MissionSpec& mission, engine::Object& level);

// Dresses the set by rule from its layout: bollards, hydrants, signs,
// traffic lights at crossings, bus shelters, planters, bicycles, café tables
// and power lines along the kerbs, clutter on the flat roofs, window boxes
// and posters on the blocks. Decoration only (no colliders), and nothing is
// put where someone walks, nor between the post and anyone in the mission.
// Returns how many pieces were placed (under the object "Furniture").
int dressSet(engine::Scene& scene, const MissionSpec& mission, engine::Object& level);

// Does the segment a-b pass through the box from `lo` to `hi`? What keeps a
// piece of furniture off a line of sight from the post.
bool segmentCrossesBox(engine::Vec3 a, engine::Vec3 b, engine::Vec3 lo, engine::Vec3 hi);

// The mission's light: the sun's height, colour and strength, the sky, the
// clouds and the haze of its weather. Needs the world's "Sun" object.
void applyWeather(engine::Scene& scene, Weather weather);

// A car body (used by parked cars and the boss car): 4.2 x 1.5 x 1.8 m at
// scale 1, facing +Z, standing on its object's origin.
void buildCarBody(engine::Scene& scene, engine::Object& car, engine::Color paint, engine::Vec3 size);

// Name of the explosion effect's template (Mission4.explosion).
inline constexpr const char* kExplosionTemplate = "Explosion";
// Registers the level's templates (the explosion); idempotent.
void registerLevelTemplates();

}  // namespace scenes
