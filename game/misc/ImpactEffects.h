#pragma once
// What a shot leaves where it lands, by what it met: a puff of dust and a
// hole in a wall or the ground, sparks and a bright nick on metal, a spray of
// blood from a person with a stain on the wall or the ground behind. Also the
// smoke at the muzzle and the faint trace of the bullet's path. All of it is
// looks only: nothing here has a collider, and the particles draw from their
// own random streams, never the game's.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace game::impact {

enum class Surface { Flesh, Metal, Ground, Wall };

// By the hit collider's tag (a person's limbs), else by the names of the
// object and its parents (cars, containers, lamps... are metal), else by the
// way the surface faces: up is ground, anything else a wall.
Surface surfaceOf(const engine::Object& hit, engine::Vec3 normal);
// The name test alone, for one name: whether it is a metal thing's.
bool metalName(std::string_view name);

// The effect at `point` on a surface facing `normal`, the shot travelling
// along `shotDir`; `tint` is the surface's own colour (dust takes it).
void spawn(engine::Scene& s, engine::Vec3 point, engine::Vec3 normal, engine::Vec3 shotDir, Surface surface,
           engine::Color tint);
// The blood on whatever scenery is behind a person hit at `point`, within a
// few metres along `shotDir`; nothing when there is none.
void stainBehind(engine::Scene& s, engine::Vec3 point, engine::Vec3 shotDir);
// The first collider of the scene along the ray that is not a person's limb
// (or the whole-body trigger); false when none within `range`.
bool sceneryAlong(engine::Scene& s, engine::Vec3 from, engine::Vec3 dir, float range, engine::Vec3& point,
                  engine::Vec3& normal, engine::Object** object = nullptr);

void muzzleSmoke(engine::Scene& s, engine::Vec3 at, engine::Vec3 dir, int layer = 0);
void trace(engine::Scene& s, engine::Vec3 from, engine::Vec3 to);

}  // namespace game::impact
