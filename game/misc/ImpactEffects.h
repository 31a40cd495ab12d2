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

// How long the marks stay, real seconds: long enough to scope in again
// after the reload and look for where the shot went.
constexpr float kHoleTime = 60;
constexpr float kStainTime = 90;
// How much bigger the dust, sparks and blood of an impact `seenFrom` metres
// from the rifle are made, so that the shooter reads them without the scope:
// as designed up to kNearSight, then growing with the distance up to kMaxSwell
// (at 200 m), so the puff keeps about the same size in the unscoped view.
constexpr float kNearSight = 25;
constexpr float kMaxSwell = 8;
float swellFor(float seenFrom);
// Metres a second the impact's sound travels back to the rifle.
constexpr float kSoundSpeed = 343;

// The effect at `point` on a surface facing `normal`, the shot travelling
// along `shotDir`; `tint` is the surface's own colour (dust takes it);
// `seenFrom` is the shooter's distance from it (0: up close). Its sound comes
// from the point, as late as sound takes to come that far.
void spawn(engine::Scene& s, engine::Vec3 point, engine::Vec3 normal, engine::Vec3 shotDir, Surface surface,
           engine::Color tint, float seenFrom = 0);
// The blood on whatever scenery is behind a person hit at `point`, within a
// few metres along `shotDir`; nothing when there is none.
void stainBehind(engine::Scene& s, engine::Vec3 point, engine::Vec3 shotDir);
// The first collider of the scene along the ray that is not a person's limb
// (or the whole-body trigger); false when none within `range`.
bool sceneryAlong(engine::Scene& s, engine::Vec3 from, engine::Vec3 dir, float range, engine::Vec3& point,
                  engine::Vec3& normal, engine::Object** object = nullptr);

void muzzleSmoke(engine::Scene& s, engine::Vec3 at, engine::Vec3 dir, int layer = 0);
// The faint trace from `from` to `to`, in kTracePoints points.
constexpr int kTracePoints = 8;
void trace(engine::Scene& s, engine::Vec3 from, engine::Vec3 to);

}  // namespace game::impact
