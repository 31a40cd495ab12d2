#pragma once
// Builds the scripted people of a mission from their data: a jointed figure
// whose limbs carry the hit colliders (tagged "head" and "body", or
// "pedestrian" for civilians), its clips, its path follower with the waypoint
// container, the destination and looking-direction points, and, unless the
// spec says otherwise, its enemy controller.
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "scenes/MissionData.h"

namespace scenes {

// Name of the template of a civilian's dead body (DoNotKillCafcs.ralaventRagdoll).
inline constexpr std::string_view kCivilianRagdollTemplate = "CivilianRagdoll";

// Makes the person (and its path and point objects) under `parent`, or at
// the top of the scene. The returned object carries the controller and is
// named `spec.name`; it is active unless `spec.active` is false.
//
// What the mission's own scripts expect of it: the path follower
// (BezierMover) and the clip player (Animation) sit on the returned object
// itself; the bomb script reads "arrived" as the follower being disabled, so
// the follower starts enabled when the person starts walking or running.
// A figure without an enemy controller (a civilian, which the mission scene
// gives a DoNotKillCafcs) carries the clips "walk", "run", "idle" and "kneel".
// The mission scene adds a child "Arrow" over people with `marker` set.
engine::Object& buildPerson(engine::Scene& scene, const PersonSpec& spec, engine::Object* parent = nullptr);

// Registers the people's templates (the civilian's dead body); idempotent.
void registerPersonTemplates();

}  // namespace scenes
