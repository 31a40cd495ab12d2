#pragma once
// Builds the rifle front end: the shooter kit's player (camera, weapons
// holder, input, body and the rest of the kit) and the rifle objects, one per
// gun id, each with its own procedural model and values.
#include <array>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "scenes/PlayerBuilder.h"

namespace kit {
class ShooterPlayer;
class PlayerBody;
class InputLayer;
class IronSights;
class MouseLook;
class CameraControl;
class WeaponManager;
class WeaponPivot;
class EffectsEmitter;
class ObjectPool;
}  // namespace kit

namespace scenes {

// Layer of the kit player's own capsule; the rifles' shot rays skip it, the
// first-person layer (the rifle models) and the body capsules of people.
inline constexpr int kRiflePlayerLayer = 10;
inline constexpr int kRifleBulletMask = ~((1 << 8) | (1 << 9) | (1 << kRiflePlayerLayer));

// The kit's player, as the rifles expect to find it.
struct RifleRig {
    engine::Object* player = nullptr;   // tagged "Player": ShooterPlayer, PlayerBody, capsule
    engine::Object* camera = nullptr;   // tagged "MainCamera": Camera, CameraControl, MouseLook, Animator
    engine::Object* weapons = nullptr;  // the weapons holder beside the camera: three audio sources
    kit::ShooterPlayer* shooter = nullptr;
    kit::PlayerBody* body = nullptr;
    kit::InputLayer* input = nullptr;
    kit::IronSights* ironSights = nullptr;
    kit::MouseLook* mouseLook = nullptr;
    kit::CameraControl* cameraControl = nullptr;
    kit::WeaponManager* weaponManager = nullptr;
    kit::WeaponPivot* pivot = nullptr;
    kit::EffectsEmitter* effects = nullptr;
    kit::ObjectPool* pool = nullptr;
    int shellPool = -1;  // pool index of the shell cases
};

// Makes the kit's player under `parent` (or at the top), standing at the origin.
RifleRig buildRifleRig(engine::Scene& scene, engine::Object* parent = nullptr);

// The ten rifle objects (element 0 the default, then gun ids 1 to 9) under
// `parent` (the weapons holder), inactive, and the WeaponsController that
// activates the equipped one when the scene is created.
std::array<engine::Object*, 10> buildRifleObjects(engine::Scene& scene, engine::Object* parent);

// The whole rifle front end, mirroring buildPlayer: the kit's player with
// the rifles, the homing marker tagged "target", the impact sound tagged "s",
// the fire and scope buttons (ScopeFireControls: the HUD's fire button and a
// scope button of its own), and the mission-1 hints (TutorialController).
// The sniper view's zoom slider and scope overlays are hidden. Returns the
// player object (tagged "Player"), for the mission manager's pose.
engine::Object& buildRiflePlayer(engine::Scene& scene, const SniperHud& hud,
                                 engine::Object* parent = nullptr);

// The model of gun id 0 .. 9 alone under `parent`, its receiver at the origin,
// the muzzle along +z (the armory's pictures are taken of it).
engine::Object& buildRifleModelFor(engine::Scene& scene, engine::Object& parent, int gunId);

// The scene the pictures of gun id N are taken of (the armory, the purchase
// strip, the HUD's card): its model seen three-quarter on, muzzle to the
// right, a little from above, under a key light, a rim light from behind and
// a soft fill. The renderer moves the camera to fit the model.
void layRiflePortrait(engine::Scene& scene, int gunId);

// Turns the rifle front end's view so that its centre passes through
// `worldPoint` (for a scripted marksman); false when there is no such view.
bool aimRifleAt(engine::Scene& scene, const engine::Vec3& worldPoint);

// The kill-shot bullet with its bullet camera, as a template; idempotent.
inline constexpr const char* kKillShotTemplate = "KillShotBullet";
void registerKillShotTemplate();

}  // namespace scenes
