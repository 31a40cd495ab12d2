#include "scenes/RifleBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Random.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "game/sniper/BulletTrail.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "game/weapon/WeaponBehavior.h"
#include "game/weapon/WeaponsController.h"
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
#include "scenes/MenuUi.h"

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

// --- the rifles -------------------------------------------------------------------------------

namespace {

// What makes one rifle of the armory feel like itself.
struct RifleValues {
    const char* name;
    float fireRate;   // seconds between shots
    bool semiAuto;    // one shot per press
    bool burst;       // three-round bursts
    bool selectable;  // the fire-mode button cycles single / burst / automatic
    int magazine;
    int perStep;  // cartridges per reload step (= magazine: a magazine reload)
    int reserve;
    float reloadTime;
    float range;   // metres
    float spread;  // base spread
    float kickUp, kickSide;
    bool recoilGrowth;  // spread and climb grow over a long string
    float barrel;       // barrel length, metres (the model)
    float pitch;        // of its shot sound
    float zoomFov;      // degrees seen through its scope
    engine::Color finish;
};

// Element 0 is the default rifle; then gun ids 1 to 9, cheapest first.
// clang-format off
const RifleValues kRifles[10] = {
    // name                rate   semi   burst  select mag step res  reload range spread  up    side recoil barrel pitch zoom finish
    {"RifleDefault",       1.0f,  true,  false, false, 5,  5,   40,  2.0f,  600,  0.002f,  6,    1.5f, false, 0.55f, 1.0f,  14, {0.25f, 0.25f, 0.25f, 1}},
    {"RifleScout",         1.1f,  true,  false, false, 5,  5,   40,  2.2f,  500,  0.003f,  6,    1.5f, false, 0.5f,  1.08f, 18, {0.35f, 0.27f, 0.18f, 1}},
    {"RifleHunter",        0.9f,  true,  false, false, 7,  7,   49,  2.0f,  600,  0.0025f, 5.5f, 1.4f, false, 0.6f,  1.0f,  14, {0.22f, 0.24f, 0.2f, 1}},
    {"RifleMarksman",      0.35f, true,  false, false, 10, 10,  80,  2.0f,  700,  0.003f,  4.5f, 1.2f, false, 0.58f, 1.12f, 16, {0.18f, 0.18f, 0.2f, 1}},
    {"RifleHeavy",         1.5f,  true,  false, false, 5,  5,   35,  2.8f,  900,  0.0015f, 9,    2.5f, false, 0.75f, 0.82f, 10, {0.3f, 0.32f, 0.28f, 1}},
    {"RifleAssault",       0.12f, false, false, true,  30, 30,  180, 1.75f, 450,  0.006f,  2.5f, 1.2f, true,  0.42f, 1.2f,  32, {0.15f, 0.15f, 0.15f, 1}},
    {"RifleCarbine",       0.1f,  false, false, true,  30, 30,  180, 1.6f,  400,  0.007f,  2.2f, 1.3f, true,  0.38f, 1.28f, 36, {0.4f, 0.36f, 0.28f, 1}},
    {"RifleBattle",        0.15f, false, true,  false, 20, 20,  120, 1.9f,  600,  0.004f,  3.5f, 1.4f, true,  0.5f,  1.05f, 24, {0.2f, 0.23f, 0.17f, 1}},
    {"RifleLever",         0.7f,  true,  false, false, 8,  1,   64,  0.6f,  500,  0.003f,  5,    1.6f, false, 0.52f, 0.95f, 20, {0.45f, 0.3f, 0.16f, 1}},
    {"RifleAntiMateriel",  2.0f,  true,  false, false, 3,  3,   24,  3.2f,  1200, 0.001f,  12,   3,    false, 0.9f,  0.72f, 8,  {0.12f, 0.13f, 0.14f, 1}},
};
// clang-format on

// The rifle's shot, pitched to its calibre (a lower pitch is a longer, deeper crack).
engine::AudioClipPtr shotFor(const RifleValues& r) {
    auto base = engine::SoundBank::get("shot");
    if (!base) return nullptr;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::string("shot_") + r.name;
    size_t n = static_cast<size_t>(static_cast<float>(base->samples.size()) / r.pitch);
    clip->samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) * r.pitch;
        size_t a = static_cast<size_t>(x);
        float f = x - static_cast<float>(a);
        float s0 = a < base->samples.size() ? base->samples[a] : 0;
        float s1 = a + 1 < base->samples.size() ? base->samples[a + 1] : 0;
        clip->samples[i] = s0 + (s1 - s0) * f;
    }
    return clip;
}

Object& part(Scene& scene, Object& parent, const char* name, engine::MeshRenderer::Shape shape, Vec3 pos,
             Vec3 scale, engine::Color color, Vec3 euler = Vec3(0)) {
    Object& o = scene.create(name, &parent);
    o.layer = kFirstPersonLayer;
    o.transform().setLocalPosition(pos);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    auto& m = o.add<engine::MeshRenderer>();
    m.shape = shape;
    m.color = color;
    m.castShadows = false;
    return o;
}

// The visible rifle, sized by its values: a stock with its butt and wrist, the
// receiver with its bolt handle and trigger guard, the fore-end under a
// barrel that ends in a muzzle brake, the scope on two rings with its bells,
// and the magazine.
Object& buildRifleModel(Scene& scene, Object& rifle, const RifleValues& r) {
    using Shape = engine::MeshRenderer::Shape;
    Object& mesh = scene.create("Mesh", &rifle);
    mesh.layer = kFirstPersonLayer;
    mesh.transform().setLocalPosition(Vec3(0.12f, -0.12f, 0.25f));
    engine::Color wood{r.finish.r * 1.4f, r.finish.g * 1.2f, r.finish.b, 1};
    engine::Color steel = r.finish;
    engine::Color dark{steel.r * 0.6f, steel.g * 0.6f, steel.b * 0.6f, 1};
    engine::Color glass{0.05f, 0.06f, 0.08f, 1};
    const Vec3 along(90, 0, 0);  // a cylinder laid along the barrel
    part(scene, mesh, "Stock", Shape::Box, Vec3(0, -0.035f, -0.3f), Vec3(0.045f, 0.12f, 0.16f), wood);
    part(scene, mesh, "StockWrist", Shape::Box, Vec3(0, -0.015f, -0.15f), Vec3(0.04f, 0.06f, 0.16f), wood);
    part(scene, mesh, "ButtPad", Shape::Box, Vec3(0, -0.035f, -0.385f), Vec3(0.047f, 0.125f, 0.015f), dark);
    part(scene, mesh, "Receiver", Shape::Box, Vec3(0, 0, 0.05f), Vec3(0.05f, 0.06f, 0.26f), steel);
    part(scene, mesh, "BoltHandle", Shape::Box, Vec3(0.04f, 0.01f, -0.03f), Vec3(0.05f, 0.012f, 0.012f),
         dark);
    part(scene, mesh, "BoltKnob", Shape::Sphere, Vec3(0.066f, 0.01f, -0.03f), Vec3(0.024f), dark);
    part(scene, mesh, "TriggerGuard", Shape::Box, Vec3(0, -0.045f, -0.03f), Vec3(0.012f, 0.03f, 0.07f), dark);
    part(scene, mesh, "ForeEnd", Shape::Box, Vec3(0, -0.008f, 0.3f), Vec3(0.042f, 0.045f, 0.24f), wood);
    part(scene, mesh, "Barrel", Shape::Cylinder, Vec3(0, 0.01f, 0.18f + r.barrel / 2),
         Vec3(0.018f, r.barrel / 2, 0.018f), steel, along);
    part(scene, mesh, "MuzzleBrake", Shape::Cylinder, Vec3(0, 0.01f, 0.17f + r.barrel),
         Vec3(0.03f, 0.03f, 0.03f), dark, along);
    part(scene, mesh, "Scope", Shape::Cylinder, Vec3(0, 0.075f, 0.05f), Vec3(0.032f, 0.13f, 0.032f), glass,
         along);
    part(scene, mesh, "ScopeObjective", Shape::Cylinder, Vec3(0, 0.075f, 0.2f), Vec3(0.05f, 0.035f, 0.05f),
         glass, along);
    part(scene, mesh, "ScopeEyepiece", Shape::Cylinder, Vec3(0, 0.075f, -0.1f), Vec3(0.042f, 0.03f, 0.042f),
         glass, along);
    for (float z : {-0.02f, 0.12f})
        part(scene, mesh, "ScopeRing", Shape::Box, Vec3(0, 0.045f, z), Vec3(0.036f, 0.035f, 0.018f), dark);
    float magLength = r.magazine >= 20 ? 0.14f : 0.07f;
    part(scene, mesh, "Magazine", Shape::Box, Vec3(0, -0.05f - magLength / 2, 0.08f),
         Vec3(0.03f, magLength, 0.05f), steel, Vec3(r.magazine >= 20 ? -15.f : 0.f, 0, 0));
    return mesh;
}

void wireRifle(Scene& scene, Object& rifle, int gunId, const RifleValues& r) {
    auto& w = rifle.add<game::WeaponBehavior>();
    w.weaponNumber = gunId;
    w.fireRate = r.fireRate;
    w.semiAuto = r.semiAuto;
    w.burstFire = r.burst;
    w.fireModeSelectable = r.selectable;
    w.burstAndAuto = r.selectable;
    w.bulletsPerClip = r.magazine;
    w.bulletsToReload = r.perStep;
    w.bulletsLeft = r.magazine;
    w.ammo = r.reserve;
    w.reloadTime = r.reloadTime;
    w.range = r.range;
    w.shotSpread = r.spread;
    w.kickUp = r.kickUp;
    w.kickSide = r.kickSide;
    w.useRecoilIncrease = r.recoilGrowth;
    w.useViewClimb = true;
    w.zoomFOV = r.zoomFov;
    w.bulletMask = kRifleBulletMask;
    w.bullet = kKillShotTemplate;
    w.fireSnd = shotFor(r);
    w.reloadSnd = engine::SoundBank::get("boltReload");
    w.reloadLastSnd = engine::SoundBank::get("boltReload");
    w.noammoSnd = engine::SoundBank::get("buttonClick");
    w.readySnd = engine::SoundBank::get("boltReload");
    w.weaponMesh = &buildRifleModel(scene, rifle, r);

    Object& muzzle = scene.create("MuzzleFlash", w.weaponMesh.get());
    muzzle.layer = kFirstPersonLayer;
    muzzle.transform().setLocalPosition(Vec3(0, 0.01f, 0.2f + r.barrel));
    muzzle.transform().setLocalScale(Vec3(0.12f));
    auto& flash = muzzle.add<engine::MeshRenderer>();
    flash.shape = engine::MeshRenderer::Shape::Quad;
    flash.unlit = true;
    flash.castShadows = false;
    flash.setColor("_TintColor", engine::Color{1, 0.8f, 0.4f, 0});
    w.muzzleFlash = &muzzle;
    Object& light = scene.create("MuzzleLight", &muzzle);
    auto& l = light.add<engine::Light>();
    l.kind = engine::Light::Kind::Point;
    l.color = {1, 0.75f, 0.4f, 1};
    l.range = 6;
    l.shadows = false;
    w.muzzleLightObj = &light;
    Object& point = scene.create("BulletPoint", &muzzle);
    w.bulletPoint = &point;
    Object& eject = scene.create("ShellEject", w.weaponMesh.get());
    eject.transform().setLocalPosition(Vec3(0.03f, 0.02f, 0.06f));
    w.shellEjectPosition = &eject;

    // Smoke: a puff at the muzzle with every shot; after a string of three
    // from an automatic rifle, the barrel smokes for a moment.
    auto smoke = [&scene, &rifle](const char* name, float alpha) -> engine::ParticleSystem& {
        Object& o = scene.create(name, &rifle);
        auto& p = o.add<engine::ParticleSystem>();
        p.simulationSpace = engine::ParticleSystem::Space::World;
        p.startLifetime = engine::MinMax(0.6f, 1.2f);
        p.startSpeed = engine::MinMax(0.2f, 0.5f);
        p.startSize = engine::MinMax(0.04f, 0.09f);
        p.sizeOverLifetime = 3;
        p.startColor = {0.85f, 0.85f, 0.85f, alpha};
        p.endColor = {0.9f, 0.9f, 0.9f, 0};
        p.gravityModifier = -0.02f;
        p.rateOverTime = 6;  // particles a puff
        p.maxParticles = 60;
        return p;
    };
    w.muzzleSmokeParticles = &smoke("MuzzleSmoke", 0.3f);
    w.muzzleSmokeOffset = Vec3(0.12f, -0.1f, 0.9f);
    if (!r.semiAuto) {
        w.barrelSmokeParticles = &smoke("BarrelSmoke", 0.2f);
        w.barrelSmokeOffset = Vec3(0.12f, -0.1f, 0.7f);
        w.barrelSmokeShots = 3;
        w.barrelSmokeDuration = 1.2f;
    }

    // The rifle's own animator: one short pose, so its fire-mode and click
    // checks see the pose played out a moment after each change.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->addState("Idle", engine::AnimationClip("RifleIdle", 0.3f), 1, false);
    rifle.add<engine::Animator>().controller = controller;
}

}  // namespace

std::array<Object*, 10> buildRifleObjects(Scene& scene, Object* parent) {
    registerKillShotTemplate();
    std::array<Object*, 10> rifles{};
    for (int id = 0; id < 10; ++id) {
        Object& rifle = scene.create(kRifles[id].name, parent);
        rifle.layer = kFirstPersonLayer;
        wireRifle(scene, rifle, id, kRifles[id]);
        rifle.setActive(false);
        rifles[id] = &rifle;
    }
    Object& ctl = scene.create("WeaponsController", parent);
    auto& wc = ctl.add<game::WeaponsController>();
    for (auto* r : rifles) wc.weapons.emplace_back(r);
    return rifles;
}

// --- the kill shot ---------------------------------------------------------------------------

void registerKillShotTemplate() {
    if (engine::hasTemplate(kKillShotTemplate)) return;
    engine::registerTemplate(kKillShotTemplate, [](Scene& s) -> Object& {
        Object& root = s.create("KillShotBullet");
        auto& rb = root.add<engine::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        root.add<engine::BoxCollider>().size = Vec3(0.05f, 0.05f, 0.12f);
        auto& src = root.add<engine::AudioSource>();
        auto& k = root.add<game::KillShotBullet>();
        k.testSource = &src;
        k.shotSound = engine::SoundBank::get("bulletWhoosh");
        k.hurtSound = engine::SoundBank::get("impact");
        Object& bullet = s.create("Bullet", &root);
        auto& m = bullet.add<engine::MeshRenderer>();
        m.shape = engine::MeshRenderer::Shape::Capsule;
        m.color = {0.8f, 0.62f, 0.3f, 1};
        bullet.transform().setLocalScale(Vec3(0.012f, 0.02f, 0.012f));
        bullet.transform().setLocalEulerAngles(Vec3(90, 0, 0));
        k.bulletObj = &bullet;
        // The slow-motion trail of the air it went through.
        auto& trail = root.add<engine::LineRenderer>();
        trail.width = 0.02f;
        trail.color = {1, 0.8f, 0.5f, 0.5f};
        auto& points = root.add<game::BulletTrail>();
        points.spacing = 0.25f;
        points.maxPoints = 60;
        // The bullet camera rides behind and beside the bullet; close to the
        // target ("switch") it swings round to watch the impact.
        Object& cam = s.create("BulletCamera", &root);
        cam.transform().setLocalPosition(Vec3(0.25f, 0.08f, -0.9f));
        auto& c = cam.add<engine::Camera>();
        c.fieldOfView = 40;
        c.nearClipPlane = 0.01f;
        c.depth = 10;
        auto controller = std::make_shared<engine::AnimatorController>();
        engine::AnimationClip follow("BulletFollow", 1, engine::WrapMode::Loop);
        engine::AnimationClip close("BulletClose", 1);
        close.move("", 0, Vec3(0.25f, 0.08f, -0.9f)).move("", 1, Vec3(0.6f, 0.1f, 0.4f));
        controller->addState("Follow", follow);
        controller->addState("Close", close, 1, false);
        controller->addTransition("Follow", "Close").ifTrue("switch").blend(0.2f);
        auto& anim = cam.add<engine::Animator>();
        anim.controller = controller;
        k.bulletCamera = &anim;
        k.cameraBullet = &cam;
        return root;
    });
}

Object& buildRifleModelFor(Scene& scene, Object& parent, int gunId) {
    Object& mesh = buildRifleModel(scene, parent, kRifles[std::clamp(gunId, 0, 9)]);
    mesh.transform().setLocalPosition(Vec3(0));
    return mesh;
}

void layRiflePortrait(Scene& s, int gunId) {
    Object& rifle = s.create("Rifle");
    buildRifleModelFor(s, rifle, gunId);
    Object& cam = s.create("PortraitCamera");
    // From the right-hand side, turned a quarter of the way towards the
    // muzzle and a little from above: the barrel and the scope read as round,
    // the receiver's top catches the key light.
    cam.transform().setEulerAngles({10, -110, 0});
    auto& c = cam.add<engine::Camera>();
    c.sky = false;
    c.fieldOfView = 15;
    c.nearClipPlane = 0.1f;
    c.farClipPlane = 20;
    // The key light from above the camera's left shoulder; the rim light
    // from behind and above, so the dark steel stands off the dark card.
    Object& key = s.create("KeyLight");
    key.transform().setEulerAngles({38, -150, 0});
    auto& k = key.add<engine::Light>();
    k.shadows = false;
    k.color = {1, 0.96f, 0.9f, 1};
    k.intensity = 1.5f;
    Object& rim = s.create("RimLight");
    rim.transform().setEulerAngles({30, 60, 0});
    auto& r = rim.add<engine::Light>();
    r.shadows = false;
    r.color = {0.8f, 0.88f, 1, 1};
    r.intensity = 1.3f;
    auto& env = s.system<engine::Environment>();
    env.ambient = {0.5f, 0.52f, 0.56f, 1};
    env.fog = false;
}

// --- the whole front end ---------------------------------------------------------------------

namespace {

// A hint of the tutorial on a card of the theme: what to do, and under it,
// in a well of the card, the key, the on-screen button and the pad's control
// that do it. The keys are part of the card, so they show and go with it.
Object& rifleHint(Scene& s, Object& parent, const char* name, const char* text, const char* keys = nullptr) {
    engine::Vec2 size = keys ? engine::Vec2(780, 118) : engine::Vec2(460, 70);
    auto& card = ui::image(s, parent, name, {{0.5f, 0.2f}, {0, keys ? 24.f : 0.f}, size},
                           engine::Color{0.13f, 0.17f, 0.23f, 0.92f}, "panel");
    card.raycastTarget = false;
    ui::text(s, card.object(), std::string(name) + "Text", text, {{0.5f, 0}, {0, 35}, {size.x - 40, 50}}, 34)
        .color = ui::kWhiteText;
    if (keys) {
        std::string well = std::string(name) + "Keys";
        auto& inset =
            ui::image(s, card.object(), well, {{0.5f, 1}, {0, -30}, {size.x - 28, 44}}, ui::kDark, "inset");
        inset.raycastTarget = false;
        ui::text(s, inset.object(), well + "Text", keys, {{0.5f, 0.5f}, {0, 0}, {size.x - 44, 40}}, 24)
            .color = ui::kWhiteText;
    }
    card.object().setActive(false);
    return card.object();
}

// The keys as README's "How to play" gives them for this front end.
constexpr const char* kLookKeys = "按住鼠标拖动，或推动手柄<color=#ff9900>左摇杆</color>";
constexpr const char* kScopeKeys =
    "按 <color=#ff9900>Z</color> "
    "键、点击<color=#ff9900>瞄准</color>按钮或扣手柄<color=#ff9900>左扳机</color>";
constexpr const char* kFireKeys =
    "按<color=#ff9900>空格</color>键、点击<color=#ff9900>开火</color>按钮或扣手柄<color=#ff9900>右扳机</"
    "color>";

void buildRifleTutorial(Scene& s, const SniperHud& hud, Object* fireB, Object* zoomB) {
    Object& host = s.create("TutorialController", hud.canvas);
    auto& t = host.add<game::TutorialController>();
    Object& overlay = ui::page(s, *hud.canvas, "RifleTutorial");
    overlay.setActive(false);
    t.mainTutorial = &overlay;
    t.aimEnemy =
        &rifleHint(s, overlay, "AimEnemyHint", "拖动屏幕，寻找<color=#ff9900>敌人</color>", kLookKeys);
    t.zoomGun = &rifleHint(s, overlay, "ZoomGunHint", "按下<color=#ff9900>瞄准</color>按钮", kScopeKeys);
    t.targeted = &rifleHint(s, overlay, "TargetedHint", "已锁定目标");
    t.fireGun = &rifleHint(s, overlay, "FireGunHint", "按下<color=#ff9900>开火</color>按钮", kFireKeys);
    // Where a finger (or the mouse) goes down to drag the view.
    auto& hand = ui::image(s, overlay, "HandAnim", {{0.5f, 0.55f}, {0, 0}, {64, 64}},
                           engine::Color{1, 1, 1, 0.55f}, "circle");
    hand.raycastTarget = false;
    t.handanim = &hand.object();
    t.touchRegion = hud.touch;
    t.fireB = fireB;
    t.zoomB = zoomB;
}

}  // namespace

Object& buildRiflePlayer(Scene& s, const SniperHud& hud, Object* parent) {
    RifleRig rig = buildRifleRig(s, parent);
    auto rifles = buildRifleObjects(s, rig.weapons);
    for (auto* r : rifles) {
        rig.weaponManager->weapons.emplace_back(r);
        auto* w = r->get<game::WeaponBehavior>();
        w->spawnShell = true;
        w->shellRBPoolIndex = rig.shellPool;
    }
    rig.mouseLook->touchArea = "cam";
    rig.mouseLook->sensitivity = 0.2f;
    if (hud.canvas) rig.shooter->canvasObj = hud.canvas;

    Object& marker = s.create("KillShotTarget", parent);
    marker.tag = "target";
    Object& impact = s.create("ImpactSound", parent);
    impact.tag = "s";
    impact.add<engine::AudioSource>();

    // The sniper view's own controls have no part here.
    if (hud.zoomSlide) hud.zoomSlide->object().setActive(false);
    if (hud.zoomFiller)  // the slider's bar, whose filler it is
        if (engine::Transform* bar = hud.zoomFiller->object().transform().parent())
            bar->object().setActive(false);
    if (hud.scopePanel) hud.scopePanel->setActive(false);

    Object& ctl = s.create("ScopeFireControls", hud.canvas ? hud.canvas : parent);
    auto& c = ctl.add<game::ScopeFireControls>();
    c.thisControl = c.inputController = rig.input;
    c.aiming = true;
    // The fire button sits in a holder of its own: the hints show and hide
    // the holder, the scope shows and hides the button.
    Object* fireB = nullptr;
    if (hud.fireButton) {
        Object& button = hud.fireButton->object();
        engine::Transform* up = button.transform().parent();
        Object& holder = up ? ui::page(s, up->object(), "FireControls") : s.create("FireControls", parent);
        button.transform().setParent(&holder.transform(), false);
        hud.fireButton->bind(&c, "Shootgun");
        c.shootingButton = &button;
        fireB = &holder;
    }
    Object* zoomB = nullptr;
    if (hud.canvas) {
        auto& scope = ui::button(s, *hud.canvas, "ScopeButton", "瞄准", {{0.9f, 0.55f}, {0, 0}, {140, 140}},
                                 &c, "ZoomGun");
        zoomB = &scope.object();
        c.scopeButton = zoomB;
        buildRifleTutorial(s, hud, fireB, zoomB);
    }
    return *rig.player;
}

bool aimRifleAt(Scene& scene, const Vec3& worldPoint) {
    auto* look = scene.findComponent<kit::MouseLook>();
    if (!look) return false;
    look->lookAt(worldPoint);
    return true;
}

}  // namespace scenes
