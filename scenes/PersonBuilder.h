#pragma once
// Builds the scripted people of a mission from their data: a jointed figure
// whose limbs carry the hit colliders (tagged "head" and "body", or
// "pedestrian" for civilians), its clips, its path follower with the waypoint
// container, the destination and looking-direction points, and, unless the
// data say otherwise, its enemy controller.
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "scenes/MissionData.h"

namespace scenes {

// Name of the template of a civilian's dead body (DoNotKillCafcs.ralaventRagdoll).
inline constexpr std::string_view kCivilianRagdollTemplate = "CivilianRagdoll";

// Makes the person (and its path and point objects) under `parent`, or at
// the top of the scene. The returned object carries the controller and is
// named `data.name`; it is active unless `data.active` is false.
//
// What the mission's own scripts expect of it: the path follower
// (BezierMover) and the clip player (Animation) sit on the returned object
// itself; the bomb script reads "arrived" as the follower being disabled, so
// the follower starts enabled when the person starts walking or running.
// A figure without an enemy controller (a civilian, which the mission scene
// gives a DoNotKillCafcs) carries the clips "walk", "run", "idle" and "kneel".
// The mission scene adds a child "Arrow" over people with `marker` set.
engine::Object& buildPerson(engine::Scene& scene, const PersonSpec& data, engine::Object* parent = nullptr);

// Registers the people's templates (the civilian's dead body); idempotent.
void registerPersonTemplates();

// --- additions of the characters' builder -----------------------------------------------------

// Layer of a living person's whole-body capsule (CharacterGenericHandler.
// mainCapsule). The capsule is a trigger on this layer, and the builder tells
// the scene's physics that the layer touches nothing: the aim ray (which
// skips triggers) passes it and meets the limb colliders inside, bullets fly
// through it, and it costs no contact pairs.
inline constexpr int kBodyCapsuleLayer = 8;

// A background person who wanders on the navigation mesh (Characters_AI and
// a NavMeshAgent), with "pedestrian" limbs and no controller: a shot at one
// hits nobody who counts. The level needs a navigation mesh.
engine::Object& buildWanderer(engine::Scene& scene, const WandererSpec& data,
                              engine::Object* parent = nullptr);

// The limb of a built person that a marksman aims at: "head" gives the head,
// anything else the chest. Null when the object is not a built person.
engine::Object* personPart(engine::Object& person, std::string_view part);

}  // namespace scenes
