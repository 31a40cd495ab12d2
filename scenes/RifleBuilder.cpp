#include "scenes/RifleBuilder.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "kit/AmmoDisplay.h"
#include "kit/CameraControl.h"
#include "kit/EffectsEmitter.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/PlayerBody.h"
#include "kit/ShellCasing.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"
#include "kit/WeaponPivot.h"

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec3;

namespace {

constexpr const char* kShellTemplate = "RifleShellCase";

void registerShellTemplate() {
    if (engine::hasTemplate(kShellTemplate)) return;
    engine::registerTemplate(kShellTemplate, [](Scene& s) -> Object& {
        Object& o = s.create("ShellCase");
        auto& mesh = o.add<engine::MeshRenderer>();
        mesh.shape = engine::MeshRenderer::Shape::Cylinder;
        mesh.color = {0.85f, 0.65f, 0.25f, 1};
        o.transform().setLocalScale(Vec3(0.012f, 0.02f, 0.012f));
        o.add<engine::Rigidbody>().mass = 0.01f;
        o.add<engine::CapsuleCollider>();
        o.add<kit::ShellCasing>();
        return o;
    });
}

}  // namespace

RifleRig buildRifleRig(Scene& scene, Object* parent) {
    registerShellTemplate();
    RifleRig r;
    Object& player = scene.create("Player", parent);
    player.tag = "Player";
    player.layer = kRiflePlayerLayer;
    r.player = &player;
    auto& capsule = player.add<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = Vec3(0, 0.9f, 0);
    r.body = &player.add<kit::PlayerBody>();
    r.body->capsule = &capsule;
    r.input = &player.add<kit::InputLayer>();
    r.weaponManager = &player.add<kit::WeaponManager>();
    r.shooter = &player.add<kit::ShooterPlayer>();

    // Mouse look turns the look pivot at eye height; the camera's own rotation is the kick.
    Object& look = scene.create("Look", &player);
    look.transform().setLocalPosition(Vec3(0, 1.6f, 0));
    Object& cam = scene.create("RifleCamera", &look);
    cam.tag = "MainCamera";
    r.camera = &cam;
    auto& camera = cam.add<engine::Camera>();
    camera.fieldOfView = 65;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 1000;
    cam.add<engine::AudioListener>();
    cam.add<engine::Animator>();
    r.cameraControl = &cam.add<kit::CameraControl>();
    r.mouseLook = &cam.add<kit::MouseLook>();
    r.ironSights = &cam.add<kit::IronSights>();
    r.effects = &cam.add<kit::EffectsEmitter>();

    // The weapons hang from the look pivot, not from the camera, so that a
    // shot's view kick does not throw the shot itself off.
    Object& holder = scene.create("Weapons", &look);
    r.weapons = &holder;
    r.pivot = &holder.add<kit::WeaponPivot>();
    for (int i = 0; i < 3; ++i) holder.add<engine::AudioSource>().spatialBlend = 0;

    Object& poolObj = scene.create("ObjectPool", parent);
    r.pool = &poolObj.add<kit::ObjectPool>();
    r.shellPool = r.pool->addPool(kShellTemplate, 12);

    Object& hud1 = scene.create("AmmoDisplay1", parent);
    hud1.add<kit::AmmoDisplay>();
    Object& hud2 = scene.create("AmmoDisplay2", parent);
    hud2.add<kit::AmmoDisplay>();

    r.cameraControl->playerObj = &player;
    r.cameraControl->weaponObj = &holder;
    r.mouseLook->pivot = &look;
    r.mouseLook->camera = &cam;
    r.ironSights->camera = &camera;
    r.ironSights->player = r.shooter;
    r.ironSights->normalFov = camera.fieldOfView;
    auto& s = *r.shooter;
    s.body = r.body;
    s.ironSights = r.ironSights;
    s.weaponManager = r.weaponManager;
    s.input = r.input;
    s.mouseLook = r.mouseLook;
    s.effects = r.effects;
    s.pivot = r.pivot;
    s.pool = r.pool;
    s.mainCamera = &cam;
    s.ammoDisplay1 = &hud1;
    s.ammoDisplay2 = &hud2;
    return r;
}

}  // namespace scenes
