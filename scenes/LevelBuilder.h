#pragma once
// Builds a mission's town from its props: houses with framed windows, sills,
// doors, shop fronts or balconies and roof slabs, pitched roofs, boilers,
// containers, barricades, cars, streets with kerbs and the ground, each part
// with the surface it is made of. Every solid piece carries a box collider
// (so the aim ray stops at walls and the navigation mesh is carved around it);
// the decoration added for the eye carries none, so shots and walkers see the
// same town as ever.
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "scenes/MissionData.h"

namespace scenes {

// One prop under `parent`: a root object at the prop's position and yaw,
// with its parts below it. Named after `data.name`, or after its kind.
engine::Object& buildProp(engine::Scene& scene, const PropSpec& data, engine::Object& parent);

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
