// The player of the mission scene and the sniper view's templates.
//
//   Player ("Player")          the view: Player_Controller (its look is this
//   |                          object's rotation), the scope choice, the zoom
//   |                          clicks, the gun sounds
//   +- DefaultPoint, ScopePoint ("scopepoint")   the camera's two places
//   +- MainCamera ("MainCamera")  the view camera with the aim ray (Raycasting)
//      +- BulletPoint ("bp")      where the bullet camera's bullet starts
//      +- Rifle                   the first-person rifle with its clips, on
//                                 the first-person layer (hidden through the scope)
//   Target ("target")           the bullet camera's homing marker
//   TutorialScript + Tutorial    the first mission's hints (mission 1 only)
//
// Sections: the rifle model - the rifle clips - the view - the tutorial -
// the bullet camera and its effects - the builder.
#include "scenes/PlayerBuilder.h"

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "game/misc/AutoDestroy.h"
#include "game/misc/Effect_AutoDestruct.h"
#include "game/misc/NewEffectCamera.h"
#include "game/misc/SetAmbience.h"
#include "game/misc/ShotEffects.h"
#include "game/sniper/Action_Bullet.h"
#include "game/sniper/Action_BulletCamera.h"
#include "game/sniper/BulletTrail.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/sniper/ScopeController.h"
#include "game/sniper/ZoomSoundHandler.h"
#include "game/tutorial/TutorialScript.h"
#include "scenes/MenuUi.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec3;
using Shape = engine::MeshRenderer::Shape;

constexpr float kEyeHeight = 1.6f;             // metres above the player's feet
const Vec3 kScopeOffset{0, 0.02f, 0.12f};      // the eye at the scope, from the default place
const Vec3 kRifleRest{0.17f, -0.19f, 0.4f};    // the rifle in the view camera's space
constexpr float kRifleScale = 0.7f;            // built life-size; held this close it shows smaller
const Vec3 kBoltRest{0.045f, 0.015f, -0.06f};  // the bolt handle on the rifle
const Vec3 kBulletStart{0, 0.22f, 0.9f};       // "bp" in the camera's space (the bullet starts 0.4 below)
constexpr float kViewFarClip = 1000;           // metres
constexpr float kScopingSpeed = 1;             // metres a second from one camera place to the other
constexpr int kTutorialMission = 1;

const Color kGunMetal{0.16f, 0.17f, 0.18f, 1};
const Color kWood{0.36f, 0.22f, 0.12f, 1};
const Color kLens{0.25f, 0.45f, 0.55f, 1};
const Color kFlash{1, 0.85f, 0.4f, 1};

// --- the rifle model -----------------------------------------------------------------------------

// A basic shape without a shadow, placed in its parent's space.
engine::MeshRenderer& shapePart(Scene& s, Object& parent, const char* name, Shape shape, Vec3 at, Vec3 scale,
                                Color c, Vec3 euler = Vec3(0)) {
    Object& o = s.create(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    auto& m = o.add<engine::MeshRenderer>();
    m.shape = shape;
    m.color = c;
    m.castShadows = false;
    return m;
}

// One part of the rifle: a basic shape on the first-person layer, placed in the rifle's space.
Object& part(Scene& s, Object& parent, const char* name, Shape shape, Vec3 at, Vec3 scale, Color c,
             Vec3 euler = Vec3(0)) {
    Object& o = shapePart(s, parent, name, shape, at, scale, c, euler).object();
    o.layer = kFirstPersonLayer;
    return o;
}

// Cylinders stand along Y; a quarter turn about X lays them along the barrel (+Z).
constexpr Vec3 kAlongBarrel{90, 0, 0};

struct Rifle {
    Object* root = nullptr;
    Object* muzzle = nullptr;       // the flash, hidden
    Object* muzzlePoint = nullptr;  // the barrel's end
};

Rifle buildRifleModel(Scene& s, Object& camera) {
    Rifle r;
    Object& rifle = s.create("Rifle", &camera);
    rifle.layer = kFirstPersonLayer;
    rifle.transform().setLocalPosition(kRifleRest);
    rifle.transform().setLocalScale(Vec3(kRifleScale));
    r.root = &rifle;
    part(s, rifle, "Stock", Shape::Box, {0, -0.035f, -0.3f}, {0.05f, 0.1f, 0.3f}, kWood);
    part(s, rifle, "Grip", Shape::Box, {0, -0.07f, -0.12f}, {0.04f, 0.09f, 0.05f}, kWood, {-15, 0, 0});
    part(s, rifle, "Receiver", Shape::Box, {0, 0, 0}, {0.06f, 0.07f, 0.36f}, kGunMetal);
    part(s, rifle, "Magazine", Shape::Box, {0, -0.065f, 0.05f}, {0.04f, 0.08f, 0.09f}, kGunMetal);
    part(s, rifle, "Barrel", Shape::Cylinder, {0, 0.012f, 0.48f}, {0.024f, 0.3f, 0.024f}, kGunMetal,
         kAlongBarrel);
    part(s, rifle, "Suppressor", Shape::Cylinder, {0, 0.012f, 0.8f}, {0.036f, 0.04f, 0.036f}, kGunMetal,
         kAlongBarrel);
    part(s, rifle, "ScopeTube", Shape::Cylinder, {0, 0.075f, 0.02f}, {0.04f, 0.13f, 0.04f}, kGunMetal,
         kAlongBarrel);
    part(s, rifle, "ScopeFront", Shape::Cylinder, {0, 0.075f, 0.15f}, {0.055f, 0.02f, 0.055f}, kLens,
         kAlongBarrel);
    part(s, rifle, "ScopeBack", Shape::Cylinder, {0, 0.075f, -0.11f}, {0.05f, 0.015f, 0.05f}, kLens,
         kAlongBarrel);
    part(s, rifle, "MountFront", Shape::Box, {0, 0.045f, 0.08f}, {0.02f, 0.03f, 0.02f}, kGunMetal);
    part(s, rifle, "MountBack", Shape::Box, {0, 0.045f, -0.05f}, {0.02f, 0.03f, 0.02f}, kGunMetal);
    Object& bolt = s.create("Bolt", &rifle);
    bolt.layer = kFirstPersonLayer;
    bolt.transform().setLocalPosition(kBoltRest);
    part(s, bolt, "BoltHandle", Shape::Cylinder, {0.03f, 0, 0}, {0.012f, 0.03f, 0.012f}, kGunMetal,
         {0, 0, 90});
    part(s, bolt, "BoltKnob", Shape::Sphere, {0.06f, 0, 0}, Vec3(0.025f), kGunMetal);
    Object& end = s.create("MuzzlePoint", &rifle);
    end.transform().setLocalPosition({0, 0.012f, 0.86f});
    r.muzzlePoint = &end;
    Object& flash = part(s, end, "MuzzleFlash", Shape::Sphere, {0, 0, 0.04f}, {0.09f, 0.09f, 0.16f}, kFlash);
    flash.get<engine::MeshRenderer>()->unlit = true;
    // The star of the flash round the hot core, in world size (the sphere's scale undone).
    Object& star = s.create("FlashStar", &flash);
    star.layer = kFirstPersonLayer;
    star.transform().setLocalScale({1 / 0.09f, 1 / 0.09f, 1 / 0.16f});
    auto& glow = star.add<engine::SpriteRenderer>();
    glow.sprite = "flash";
    glow.color = Color{1, 0.75f, 0.35f, 1};
    glow.size = engine::Vec2(0.35f);
    flash.setActive(false);
    r.muzzle = &flash;
    return r;
}

// --- the rifle clips -------------------------------------------------------------------------------

// Breathing sway at rest.
engine::AnimationClip idleClip() {
    engine::AnimationClip c("idle", 3, engine::WrapMode::Loop, engine::Interpolation::Smooth);
    c.move("", 0, kRifleRest).move("", 1.5f, kRifleRest + Vec3(0, 0.004f, 0)).move("", 3, kRifleRest);
    c.rotate("", 0, Vec3(0)).rotate("", 1.5f, Vec3(-0.4f, 0.2f, 0)).rotate("", 3, Vec3(0));
    c.move("Bolt", 0, kBoltRest).rotate("Bolt", 0, Vec3(0));
    return c;
}

// The recoil kick: back and muzzle up at once, then a slow settle. It lasts a
// little longer than the view's one second to the reload, so the rifle is
// never at rest between the shot and the bolt.
engine::AnimationClip shootClip() {
    engine::AnimationClip c("shoot", 1.2f, engine::WrapMode::Once, engine::Interpolation::Smooth);
    c.move("", 0, kRifleRest)
        .move("", 0.05f, kRifleRest + Vec3(0, 0.02f, -0.09f))
        .move("", 0.35f, kRifleRest + Vec3(0, 0.006f, -0.025f))
        .move("", 1.2f, kRifleRest);
    c.rotate("", 0, Vec3(0))
        .rotate("", 0.05f, Vec3(-9, 0, 1))
        .rotate("", 0.35f, Vec3(-2, 0, 0))
        .rotate("", 1.2f, Vec3(0));
    return c;
}

// Working the bolt: the rifle rolls toward the hand; the handle goes up, back,
// forward and down.
engine::AnimationClip reloadClip() {
    engine::AnimationClip c("reload", 1.3f, engine::WrapMode::Once, engine::Interpolation::Smooth);
    const Vec3 lowered = kRifleRest + Vec3(-0.02f, -0.03f, 0);
    c.move("", 0, kRifleRest).move("", 0.2f, lowered).move("", 1.05f, lowered).move("", 1.3f, kRifleRest);
    c.rotate("", 0, Vec3(0))
        .rotate("", 0.2f, Vec3(-3, -4, 12))
        .rotate("", 1.05f, Vec3(-3, -4, 12))
        .rotate("", 1.3f, Vec3(0));
    c.rotate("Bolt", 0, Vec3(0))
        .rotate("Bolt", 0.3f, Vec3(0, 0, 70))
        .rotate("Bolt", 0.8f, Vec3(0, 0, 70))
        .rotate("Bolt", 0.95f, Vec3(0));
    c.move("Bolt", 0, kBoltRest)
        .move("Bolt", 0.3f, kBoltRest)
        .move("Bolt", 0.5f, kBoltRest + Vec3(0, 0, -0.09f))
        .move("Bolt", 0.7f, kBoltRest)
        .move("Bolt", 0.95f, kBoltRest);
    return c;
}

engine::Animation& animateRifle(Object& rifle) {
    auto& a = rifle.add<engine::Animation>();
    a.addClip(idleClip());
    a.addClip(shootClip());
    a.addClip(reloadClip());
    a.clip = "idle";
    return a;
}

// --- the view --------------------------------------------------------------------------------------

Object& point(Scene& s, Object& parent, const char* name, Vec3 at) {
    Object& o = s.create(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

engine::AudioSource& sound(Scene& s, Object& parent, const char* name) {
    return s.create(name, &parent).add<engine::AudioSource>();
}

struct View {
    Object* defaultPoint = nullptr;
    Object* scopePoint = nullptr;
    engine::Camera* camera = nullptr;
    Rifle rifle;
    engine::Animation* rifleAnim = nullptr;
};

View buildView(Scene& s, Object& player) {
    View v;
    const Vec3 eye{0, kEyeHeight, 0};
    v.defaultPoint = &point(s, player, "DefaultPoint", eye);
    v.scopePoint = &point(s, player, "ScopePoint", eye + kScopeOffset);
    v.scopePoint->tag = "scopepoint";
    Object& cam = point(s, player, "MainCamera", eye);
    cam.tag = "MainCamera";
    auto& c = cam.add<engine::Camera>();
    c.fieldOfView = game::Player_Controller::kUnzoomedFov;
    c.farClipPlane = kViewFarClip;
    v.camera = &c;
    cam.add<game::Raycasting>().bullet = std::string(kBulletCameraTemplate);
    point(s, cam, "BulletPoint", kBulletStart).tag = "bp";
    v.rifle = buildRifleModel(s, cam);
    v.rifleAnim = &animateRifle(*v.rifle.root);
    return v;
}

game::Player_Controller& wireController(Object& player, const View& v, const SniperHud& hud,
                                        engine::AudioSource& gunSounds) {
    auto& pc = player.add<game::Player_Controller>();
    pc.sniperAnim = v.rifleAnim;
    pc.scopePoint = v.scopePoint;
    pc.defaultPoint = v.defaultPoint;
    pc.Camera = v.camera;
    pc.zoomedOutCulling = -1;                        // everything, the rifle too
    pc.zoomedInCulling = ~(1 << kFirstPersonLayer);  // through the scope: no rifle
    pc.scopePanel = hud.scopePanel;
    pc.noScopePanel = hud.noScopePanel;
    pc.zoomSlide = hud.zoomSlide;
    pc.zoomFiller = hud.zoomFiller;
    pc.muzzle = v.rifle.muzzle;
    pc.muzzlePoint = v.rifle.muzzlePoint;
    pc.scopingSpeed = kScopingSpeed;
    pc.sniperShoot = engine::SoundBank::get("shot");
    pc.sniperReload = engine::SoundBank::get("boltReload");
    pc.gunSounds = &gunSounds;
    if (hud.fireButton) hud.fireButton->bind(&pc, "ShootButtonFunction");
    return pc;
}

void wireShotEffects(Object& player, const View& v) {
    auto& fx = player.add<game::ShotEffects>();
    fx.muzzle = v.rifle.muzzle;
    fx.muzzlePoint = v.rifle.muzzlePoint;
    fx.view = v.camera;
    fx.smokeLayer = kFirstPersonLayer;
}

void wireScopes(Object& player, const SniperHud& hud) {
    auto& sc = player.add<game::ScopeController>();
    for (Object* o : hud.scopes) sc.scopes.emplace_back(o);
    sc.gpScope = hud.gpScope;
    for (int i = 0; i < game::ScopeController::kStyles; i++)
        sc.scopeList.push_back("scope" + std::to_string(i));
}

void wireZoomClicks(Scene& s, Object& player, const View& v) {
    auto& z = player.add<game::ZoomSoundHandler>();
    z.zoomCamera = v.camera;
    z.zoomSound = &sound(s, player, "ZoomClicks");
    z.zoomIn = engine::SoundBank::get("zoomIn");
    z.zoomOut = engine::SoundBank::get("zoomOut");
}

// --- the tutorial ----------------------------------------------------------------------------------

Object& hint(Scene& s, Object& parent, const char* name, const char* text, bool shown) {
    auto& t = ui::text(s, parent, name, text, {{0.5f, 0.2f}, {0, 0}, {900, 60}}, 34);
    t.color = ui::kWhiteText;
    t.object().setActive(shown);
    return t.object();
}

// Hints over the HUD, last so they sit on top; the zoom slider and the fire
// button are the controls the steps reveal.
void buildTutorial(Scene& s, const SniperHud& hud) {
    if (!hud.canvas) return;
    Object& host = s.create("TutorialScript", hud.canvas);
    auto& t = host.add<game::TutorialScript>();
    Object& overlay = ui::page(s, *hud.canvas, "Tutorial");
    overlay.setActive(false);  // shown when the tutorial starts
    t.tutorial = &overlay;
    t.draggingUi = &hint(s, overlay, "DragHint", "拖动屏幕，环顾四周", true);
    t.dragButton = &ui::button(s, overlay, "DragButton", "知道了", {{0.5f, 0.32f}, {0, 0}, {200, 56}}, &t,
                               "DraggingStop")
                        .object();
    t.zoomUi = &hint(s, overlay, "ZoomHint", "拖动右侧滑块，打开瞄准镜", false);
    t.AimUi = &hint(s, overlay, "AimHint", "把准星对准<color=#ff9900>敌人</color>", false);
    t.shootUi = &hint(s, overlay, "ShootHint", "按下<color=#ff9900>开火</color>按钮", false);
    if (hud.zoomSlide) {
        t.zoomButton = &hud.zoomSlide->object();
        engine::Ref<game::TutorialScript> ref(&t);
        hud.zoomSlide->onValueChanged([ref](float) {
            if (auto* tut = ref.get()) tut->ZoomingStop();
        });
    }
    if (hud.fireButton) {
        t.shootButton = &hud.fireButton->object();
        hud.fireButton->bind(&t, "ShootingStop");
    }
}

// --- the bullet camera and its effects ---------------------------------------------------------------

// A burst of particles that removes itself.
Object& burst(Scene& s, const char* name, Color start, Color end, float speed, float gravity, int count) {
    Object& o = s.create(name);
    auto& p = o.add<engine::ParticleSystem>();
    p.loop = false;
    p.duration = 0.1f;
    p.rateOverTime = count / p.duration;
    p.startLifetime = engine::MinMax(0.3f, 0.7f);
    p.startSpeed = engine::MinMax(speed * 0.5f, speed);
    p.startSize = engine::MinMax(0.04f, 0.1f);
    p.sizeOverLifetime = 0.4f;
    p.startColor = start;
    p.endColor = end;
    p.gravityModifier = gravity;
    p.angle = 35;
    p.radius = 0.05f;
    p.simulationSpace = engine::ParticleSystem::Space::World;
    p.playOnAwake = true;
    return o;
}

Object& buildImpactEffect(Scene& s) {
    Object& o = burst(s, "BulletImpact", {0.7f, 0.65f, 0.55f, 1}, {0.5f, 0.5f, 0.5f, 0}, 3, 0.3f, 24);
    o.get<engine::ParticleSystem>()->sprite = "dust";
    auto& a = o.add<engine::AudioSource>();
    a.clip = engine::SoundBank::get("impact");
    a.playOnAwake = true;
    a.spatialBlend = 1;
    o.add<game::Effect_AutoDestruct>();
    return o;
}

Object& buildBloodEffect(Scene& s) {
    Object& o = burst(s, "BulletBlood", {0.6f, 0.02f, 0.02f, 1}, {0.35f, 0, 0, 0}, 2.5f, 1, 30);
    auto& spray = *o.get<engine::ParticleSystem>();
    spray.sprite = "blood";
    spray.startSize = engine::MinMax(0.06f, 0.16f);
    spray.sizeOverLifetime = 1.5f;
    o.add<game::AutoDestroy>();
    return o;
}

// The projectile: the root holds the bullet; the chase camera rides just
// behind it and the effect camera waits off to its side for the kill view.
Object& buildBulletCamera(Scene& s) {
    Object& root = s.create("BulletCamera");
    Object& bullet = s.create("Bullet", &root);
    auto& body = bullet.add<engine::Rigidbody>();
    body.isKinematic = true;  // moved by its transform, still touched by what it meets
    body.useGravity = false;
    bullet.add<engine::BoxCollider>().size = {0.05f, 0.05f, 0.3f};
    auto& whoosh = bullet.add<engine::AudioSource>();
    whoosh.clip = engine::SoundBank::get("bulletWhoosh");
    whoosh.playOnAwake = true;
    // The slow-motion trail: a wide, soft ribbon of the air the bullet went through.
    auto& trail = bullet.add<engine::LineRenderer>();
    trail.width = 0.03f;
    auto& trailPoints = bullet.add<game::BulletTrail>();
    trailPoints.spacing = 0.25f;
    trailPoints.maxPoints = 60;

    // The spin turns BulletMesh about its own forward axis, the line of flight.
    // A jacketed bullet, life-size times two so it reads on screen: copper
    // body, pointed nose with a painted tracer tip (the colour pair's), boat
    // tail and the marks the rifling cut, which show the spin.
    Object& mesh = s.create("BulletMesh", &bullet);
    const Color brass{0.78f, 0.56f, 0.26f, 1}, copper{0.72f, 0.42f, 0.22f, 1};
    auto piece = [&](const char* name, Shape shape, Vec3 at, Vec3 scale, Color c,
                     Vec3 euler) -> engine::MeshRenderer& {
        return shapePart(s, mesh, name, shape, at, scale, c, euler);
    };
    piece("BulletBody", Shape::Cylinder, {0, 0, 0}, {0.016f, 0.024f, 0.016f}, brass, kAlongBarrel);
    piece("BulletTail", Shape::Cylinder, {0, 0, -0.03f}, {0.013f, 0.008f, 0.013f}, copper, kAlongBarrel);
    piece("BulletNose", Shape::Sphere, {0, 0, 0.024f}, {0.016f, 0.016f, 0.045f}, brass, Vec3(0));
    auto& tip = piece("BulletTip", Shape::Sphere, {0, 0, 0.043f}, {0.007f, 0.007f, 0.012f},
                      Color{1, 0.55f, 0.1f, 1}, Vec3(0));
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 2.0944f;  // a third of a turn apart
        piece("Rifling", Shape::Box, {std::cos(a) * 0.0079f, std::sin(a) * 0.0079f, 0.0f},
              {0.003f, 0.003f, 0.046f}, Color{0.35f, 0.22f, 0.1f, 1}, {0, 0, a * 57.2958f});
    }

    Object& chase = s.create("ChaseCamera", &bullet);
    chase.transform().setLocalPosition({0.06f, 0.05f, -0.4f});
    auto& cc = chase.add<engine::Camera>();
    cc.fieldOfView = 50;
    cc.nearClipPlane = 0.02f;
    cc.farClipPlane = kViewFarClip;
    cc.depth = 2;
    auto& sweep = chase.add<game::BulletChaseCamera>();

    Object& effect = s.create("EffectCamera", &bullet);
    effect.transform().setLocalPosition({1.6f, 0.7f, -2.4f});
    auto& ec = effect.add<engine::Camera>();
    ec.fieldOfView = 40;
    ec.farClipPlane = kViewFarClip;
    ec.depth = 3;  // above the player's camera, which comes back at impact
    effect.add<game::NewEffectCamera>().actionBullet = &bullet;
    effect.add<game::KillCloseUp>();
    effect.setActive(false);

    auto& ab = bullet.add<game::Action_Bullet>();
    ab.mainCamera = &chase;
    ab.bulletCamera = &chase;
    ab.effectCam = &ec;
    ab.bulletMesh = &mesh;
    ab.bulletBack = &tip;
    ab.trailColor = &trail;
    ab.impactEffect = std::string(kBulletImpactTemplate);
    sweep.bullet = &ab;
    ab.bloodeffect = std::string(kBulletBloodTemplate);
    return root;
}

}  // namespace

void registerSniperTemplates() {
    if (engine::hasTemplate(kBulletCameraTemplate)) return;
    engine::registerTemplate(std::string(kBulletCameraTemplate), buildBulletCamera);
    engine::registerTemplate(std::string(kBulletImpactTemplate), buildImpactEffect);
    engine::registerTemplate(std::string(kBulletBloodTemplate), buildBloodEffect);
}

// --- the builder -------------------------------------------------------------------------------------

engine::Object& buildPlayer(engine::Scene& scene, const SniperHud& hud, engine::Object* parent) {
    registerSniperTemplates();
    Object& player = scene.create("Player", parent);
    player.tag = "Player";
    View view = buildView(scene, player);
    auto& gunSounds = sound(scene, player, "GunSounds");
    wireController(player, view, hud, gunSounds);
    wireShotEffects(player, view);
    player.add<game::SetAmbience>().source = &sound(scene, player, "Ambience");
    wireScopes(player, hud);
    wireZoomClicks(scene, player, view);
    scene.create("Target").tag = "target";
    if (engine::Prefs::getInt("currentmission") == kTutorialMission) buildTutorial(scene, hud);
    return player;
}

}  // namespace scenes
