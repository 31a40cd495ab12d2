#pragma once
// People: jointed figures made of boxes, spheres and capsules, with a hit
// collider and a kinematic rigid body on every limb, joints between the limbs
// and a ragdoll on the root, so that a person follows its animation while it
// lives and falls under physics when the ragdoll is released.
//
// The skeleton (joint names are the paths the people's clips animate):
//
//   root (feet on its origin, facing +Z, about 1.8 m tall)
//   └ Hips
//     ├ Spine
//     │ ├ Head                      collider tagged "head"
//     │ ├ UpperArm.L └ LowerArm.L
//     │ └ UpperArm.R └ LowerArm.R
//     ├ UpperLeg.L └ LowerLeg.L
//     └ UpperLeg.R └ LowerLeg.R
//
// ".L" is the person's left, on the -X side. Every limb carries one collider
// tagged with the limb tag ("body" for the mission's people, "pedestrian" for
// civilians) except the head. Meshes sit on child objects of the limbs, so
// their sizes never scale the colliders. At rest every joint's local rotation
// is the identity: clips key rotations as bends away from standing straight
// with the arms down.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Animation;

struct HumanoidLook {
    Color skin{0.87f, 0.68f, 0.55f, 1};
    Color shirt{0.3f, 0.42f, 0.3f, 1};
    Color pants{0.22f, 0.22f, 0.26f, 1};
    Color shoes{0.12f, 0.1f, 0.08f, 1};
    Color hair{0.16f, 0.11f, 0.07f, 1};
    bool hat = false;
    Color hatColor{0.3f, 0.32f, 0.22f, 1};
    bool shortSleeves = false;  // forearms in skin instead of shirt
    bool rifle = false;         // a rifle in the right hand (the rifle clips hold it across the body)
    bool phone = false;         // a phone in the left hand
    bool longHair = false;      // hair down to the neck at the back, else cut short
    float height = 1.8f;        // metres from the soles to the top of the head; scales the whole figure
};

// Joint names and their paths below the root.
namespace humanoid {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kHead = "Hips/Spine/Head";
inline constexpr const char* kUpperArmL = "Hips/Spine/UpperArm.L";
inline constexpr const char* kLowerArmL = "Hips/Spine/UpperArm.L/LowerArm.L";
inline constexpr const char* kUpperArmR = "Hips/Spine/UpperArm.R";
inline constexpr const char* kLowerArmR = "Hips/Spine/UpperArm.R/LowerArm.R";
inline constexpr const char* kUpperLegL = "Hips/UpperLeg.L";
inline constexpr const char* kLowerLegL = "Hips/UpperLeg.L/LowerLeg.L";
inline constexpr const char* kUpperLegR = "Hips/UpperLeg.R";
inline constexpr const char* kLowerLegR = "Hips/UpperLeg.R/LowerLeg.R";
inline constexpr const char* kJoints[] = {kHips,      kSpine,     kHead,      kUpperArmL,
                                          kLowerArmL, kUpperArmR, kLowerArmR, kUpperLegL,
                                          kLowerLegL, kUpperLegR, kLowerLegR};

// Rest positions of the joints (local to their parents, metres, before the
// figure's height scale), for clips that move a joint rather than bend it.
inline constexpr float kHipsHeight = 0.98f;
}  // namespace humanoid

// Builds a person standing on the origin of its root object (the returned
// object, named `name`), with an Animation on the root holding the people's
// clips (see HumanoidClips.cpp); nothing plays until the game asks. The
// limbs turn kinematic when the root's Ragdoll wakes; a template of a dead
// body sets `kinematicOnAwake = false` on it before the build ends and falls
// from its first physics step.
Object& buildHumanoid(Scene& scene, const std::string& name, const HumanoidLook& look,
                      const std::string& limbTag = "body");

// Adds the people's hand-made clips: "Idle", "idle", "talking", "walk", "run",
// "work", "shoot", "kneel", "rifleidle", "riflewalk", "riflerun".
void addHumanoidClips(Animation& animation);

}  // namespace engine
