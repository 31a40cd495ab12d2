// The mission's people as a designer puts them together: a jointed figure
// (engine/anim/Humanoid.h) dressed for its role, its controller and path
// follower, the waypoint container and the points it walks to or faces, the
// ragdoll switch, the death sound, the HUD marker switch, a rifle with its
// muzzle flash for riflemen, and the whole-body capsule of the living.
//
// Sections: looks - points and paths - the parts of an enemy - people -
// wanderers - templates.
#include "scenes/PersonBuilder.h"

#include <algorithm>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Humanoid.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "game/characters/AIWayPoints.h"
#include "game/characters/ArrowManager.h"
#include "game/characters/BezierMover.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/characters/Characters_AI.h"
#include "game/characters/RagDollActivator.h"
#include "game/characters/RagdollHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec3;
using Shape = engine::MeshRenderer::Shape;

// --- looks -------------------------------------------------------------------------------------

Color shade(Color c, float f) {
    return Color{c.r * f, c.g * f, c.b * f, c.a};
}

// People differ a little in height (1.74 to 1.86 m), always the same for one name.
float heightFor(const std::string& name) {
    return 1.74f + static_cast<float>(std::hash<std::string>{}(name) % 13) * 0.01f;
}

// What a person wears follows from the role: the mission's people in dark
// suits or uniforms, long-sleeved, against the civilians' short sleeves and
// light casual clothes, so the one to shoot stands out through the scope.
enum class Outfit { Suit, Boss, Uniform, Work, Casual };

Outfit outfitFor(const PersonLook& look, bool rifle) {
    if (look.role == "boss") return Outfit::Boss;
    if (look.role == "guard" || (look.role == "target" && rifle)) return Outfit::Uniform;
    if (look.role == "worker") return Outfit::Work;
    if (look.role == "civilian" || look.role == "hostage") return Outfit::Casual;
    return Outfit::Suit;
}

size_t nameHash(const std::string& name) {
    return std::hash<std::string>{}(name);
}

engine::HumanoidLook humanoidLook(const PersonLook& look, bool rifle, const std::string& name) {
    engine::HumanoidLook h;
    h.skin = look.skin;
    h.shirt = look.shirt;
    h.pants = look.trousers;
    h.hair = look.hair;
    h.rifle = rifle;
    h.height = heightFor(name);
    switch (outfitFor(look, rifle)) {
        case Outfit::Uniform:
            h.hat = true;  // a cap in the uniform's colour
            h.hatColor = shade(look.shirt, 0.8f);
            h.shoes = Color{0.06f, 0.06f, 0.05f, 1};  // boots
            break;
        case Outfit::Work:
            h.hat = true;  // a hard hat
            h.hatColor = Color{0.95f, 0.75f, 0.1f, 1};
            h.shoes = Color{0.3f, 0.2f, 0.1f, 1};  // work boots
            break;
        case Outfit::Casual:
            h.shortSleeves = true;
            h.longHair = nameHash(name) % 3 == 0;
            h.phone = nameHash(name) % 2 == 0;        // half of them are on the phone
            h.shoes = Color{0.85f, 0.85f, 0.82f, 1};  // trainers
            break;
        case Outfit::Suit:
            h.phone = true;                           // the mission's man in a suit is always on the phone
            h.shoes = Color{0.05f, 0.04f, 0.04f, 1};  // polished black
            break;
        case Outfit::Boss:
            h.shoes = Color{0.05f, 0.04f, 0.04f, 1};
            break;
    }
    return h;
}

Object& decoration(Scene& s, Object& joint, const char* name, Vec3 at, Vec3 size, Color color,
                   Vec3 euler = Vec3(0)) {
    Object& o = s.create(name, &joint);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(size);
    auto& m = o.add<engine::MeshRenderer>();
    m.shape = Shape::Box;
    m.color = color;
    m.castShadows = false;  // worn on the body, inside its shadow
    return o;
}

const Color kWhiteShirt{0.93f, 0.93f, 0.9f, 1};

// A jacket over the shirt colour: a white shirt and a tie in the V of the
// lapels, the hem over the hips.
void suit(Scene& s, Object& spine, Object* hips, Color jacket, Color tie) {
    decoration(s, spine, "shirtFront", {0, 0.36f, 0.108f}, {0.1f, 0.16f, 0.01f}, kWhiteShirt);
    decoration(s, spine, "tie", {0, 0.33f, 0.115f}, {0.04f, 0.18f, 0.01f}, tie);
    for (float x : {-1.f, 1.f})
        decoration(s, spine, "lapel", {0.055f * x, 0.36f, 0.112f}, {0.05f, 0.18f, 0.012f},
                   shade(jacket, 0.7f), {0, 0, 14 * x});
    if (hips) decoration(s, *hips, "jacketHem", {0, 0.02f, 0}, {0.35f, 0.14f, 0.225f}, jacket);
}

// Details on the body that tell roles apart at a distance: a guard's vest
// with pouches, a worker's high-visibility vest, a suit's shirt and tie, the
// boss's light suit, red tie and dark glasses.
void dressForRole(Scene& s, Object& figure, const PersonLook& look, bool rifle) {
    Object* spine = figure.child(engine::humanoid::kSpine);
    Object* hips = figure.child(engine::humanoid::kHips);
    Object* head = figure.child(engine::humanoid::kHead);
    if (!spine) return;
    switch (outfitFor(look, rifle)) {
        case Outfit::Uniform: {
            Color vest = shade(look.shirt, 0.55f);
            decoration(s, *spine, "vest", {0, 0.27f, 0}, {0.405f, 0.32f, 0.245f}, vest);
            for (float x : {-0.09f, 0.09f})
                decoration(s, *spine, "pouch", {x, 0.2f, 0.128f}, {0.08f, 0.09f, 0.03f}, shade(vest, 0.8f));
            if (hips)
                decoration(s, *hips, "beltKit", {0, 0.07f, 0}, {0.36f, 0.05f, 0.23f},
                           Color{0.1f, 0.1f, 0.08f, 1});
            break;
        }
        case Outfit::Work: {
            const Color hiVis{1, 0.45f, 0.05f, 1}, stripe{0.85f, 0.88f, 0.8f, 1};
            decoration(s, *spine, "hiVis", {0, 0.26f, 0}, {0.39f, 0.34f, 0.232f}, hiVis);
            decoration(s, *spine, "stripe", {0, 0.2f, 0}, {0.395f, 0.035f, 0.236f}, stripe);
            decoration(s, *spine, "stripe", {0, 0.3f, 0}, {0.395f, 0.035f, 0.236f}, stripe);
            break;
        }
        case Outfit::Suit:
            suit(s, *spine, hips, look.shirt, Color{0.12f, 0.12f, 0.2f, 1});
            break;
        case Outfit::Boss:
            suit(s, *spine, hips, look.shirt, Color{0.7f, 0.05f, 0.08f, 1});
            if (head)
                decoration(s, *head, "glasses", {0, 0.155f, 0.104f}, {0.13f, 0.032f, 0.012f},
                           Color{0.03f, 0.03f, 0.03f, 1});
            break;
        case Outfit::Casual:
            // A print across the chest in a lighter shade of the shirt.
            decoration(
                s, *spine, "print", {0, 0.3f, 0.108f}, {0.2f, 0.1f, 0.01f},
                Color{std::min(1.f, look.shirt.r * 1.4f + 0.15f), std::min(1.f, look.shirt.g * 1.4f + 0.15f),
                      std::min(1.f, look.shirt.b * 1.4f + 0.15f), 1});
            break;
    }
}

// The head's collider carries the limb tag when that is not "body": a shot at
// a civilian's head hits the civilian, and one at a dead body hits nobody.
void tagHead(Object& figure, const std::string& limbTag) {
    if (limbTag == "body") return;
    if (Object* head = figure.child(engine::humanoid::kHead)) head->tag = limbTag;
}

// --- points and paths --------------------------------------------------------------------------

Object& point(Scene& s, Object* parent, const std::string& name, Vec3 at) {
    Object& o = s.create(name, parent);
    o.transform().setPosition(at);
    return o;
}

// The waypoint container sits beside the person, not below it: the points
// must stay where they are while the person walks.
Object& waypointContainer(Scene& s, const std::string& owner, const PathSpec& path, Object* parent) {
    Object& container = s.create(owner + "_Path", parent);
    auto& list = container.add<game::AIWayPoints>();
    list.check = path.check;
    for (size_t i = 0; i < path.waypoints.size(); i++)
        list.waypoints.emplace_back(
            &point(s, &container, "Waypoint" + std::to_string(i + 1), path.waypoints[i]));
    return container;
}

// Every person has a follower; it runs from the start only for those who walk.
game::BezierMover& pathFollower(Scene& s, Object& person, const PersonSpec& spec, Object* parent) {
    auto& mover = person.add<game::BezierMover>();
    mover.waypointscontainer = &waypointContainer(s, spec.name, spec.path, parent);
    mover.tangentLengths = spec.path.tangentLengths;
    mover.time = spec.path.time;
    bool moving = spec.releventState == "walking" || spec.releventState == "running";
    mover.setEnabled(moving && !spec.path.empty());
    return mover;
}

// --- the parts of an enemy -----------------------------------------------------------------------

// Around the whole living body; see kBodyCapsuleLayer for why it touches nothing.
engine::CapsuleCollider& bodyCapsule(Scene& s, Object& person) {
    auto& physics = s.system<engine::PhysicsWorld>();
    for (int layer = 0; layer < 32; layer++) physics.ignoreLayerCollision(kBodyCapsuleLayer, layer);
    Object& o = s.create("LivingBody", &person);
    o.layer = kBodyCapsuleLayer;
    o.tag = "Untagged";
    auto& capsule = o.add<engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = Vec3(0, 0.9f, 0);
    return capsule;
}

// A flash at the rifle's muzzle (the rifle is 1.4 m long along +Z from the
// grip), inactive until the rifleman shoots.
Object* muzzleFlash(Scene& s, Object& figure) {
    Object* rifle = figure.child(std::string(engine::humanoid::kLowerArmR) + "/rifle");
    if (!rifle) return nullptr;
    Object& flash = s.create("MuzzleFlash", rifle);
    flash.transform().setLocalPosition({0, 0.07f, 1.0f});
    auto& sprite = flash.add<engine::SpriteRenderer>();
    sprite.sprite = "flash";
    sprite.color = Color{1, 0.78f, 0.35f, 1};
    sprite.size = engine::Vec2(0.6f);
    flash.setActive(false);
    return &flash;
}

engine::AudioSource& voice(Object& person) {
    auto& source = person.add<engine::AudioSource>();
    source.spatialBlend = 0.5f;  // heard across the town, louder nearby
    source.minDistance = 25;
    return source;
}

void enemyController(Scene& s, Object& person, const PersonSpec& spec, Object* parent) {
    auto& c = person.add<game::CharacterGenericHandler>();
    c.characterClass = spec.characterClass;
    c.releventState = spec.releventState;
    c.soldierType = spec.soldierType;
    if (spec.destination) c.destination = &point(s, parent, spec.name + "_Destination", *spec.destination);
    if (spec.lookingDirection)
        c.lookingDirection = &point(s, parent, spec.name + "_LookAt", *spec.lookingDirection);
    c.thisRagdoll = &person;
    if (spec.rifle) {
        c.gun = person.child(std::string(engine::humanoid::kLowerArmR) + "/rifle");
        c.muzzleFlash = muzzleFlash(s, person);
    }
    c.irraleventSounds = &voice(person);
    c.deathSound = engine::SoundBank::get("death");
    c.mainCapsule = &bodyCapsule(s, person);
    // The bones stay kinematic while the person lives; the death releases them.
    person.add<game::RagDollActivator>();
    person.add<game::ArrowManager>();
}

void place(Object& o, Object* parent, Vec3 position, float yaw) {
    if (parent) o.transform().setParent(&parent->transform(), false);
    o.transform().setPosition(position);
    o.transform().setEulerAngles({0, yaw, 0});
}

// Idle or walking, from the agent's speed: a wanderer between destinations stands.
class WandererGait : public engine::Component {
    SNIPER_COMPONENT(WandererGait)
public:
    static constexpr float kWalking = 0.2f;  // metres a second above which the walk plays
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::NavMeshAgent> agent;
    unsigned ticks() const override { return kUpdate; }
    void update() override {
        if (!animation || !agent) return;
        bool walking = glm::length(agent->velocity()) > kWalking;
        animation->crossFade(walking ? "walk" : "idle", 0.25f);
    }
};

}  // namespace

// --- people --------------------------------------------------------------------------------------

engine::Object& buildPerson(engine::Scene& scene, const PersonSpec& spec, engine::Object* parent) {
    scene.beginBuild();
    Object& person =
        engine::buildHumanoid(scene, spec.name, humanoidLook(spec.look, spec.rifle, spec.name), spec.hitTag);
    tagHead(person, spec.hitTag);
    dressForRole(scene, person, spec.look, spec.rifle);
    place(person, parent, spec.position, spec.yaw);
    pathFollower(scene, person, spec, parent);
    if (spec.enemyController) enemyController(scene, person, spec, parent);
    scene.endBuild();
    if (!spec.active) person.setActive(false);
    return person;
}

engine::Object* personPart(engine::Object& person, std::string_view part) {
    return person.child(part == "head" ? engine::humanoid::kHead : engine::humanoid::kSpine);
}

// --- wanderers -----------------------------------------------------------------------------------

engine::Object& buildWanderer(engine::Scene& scene, const WandererSpec& spec, engine::Object* parent) {
    scene.beginBuild();
    Object& person =
        engine::buildHumanoid(scene, spec.name, humanoidLook(spec.look, false, spec.name), "pedestrian");
    tagHead(person, "pedestrian");
    dressForRole(scene, person, spec.look, false);
    place(person, parent, spec.position, spec.yaw);
    auto& agent = person.add<engine::NavMeshAgent>();
    agent.speed = 1.2f;  // a stroll
    agent.acceleration = 4;
    agent.angularSpeed = 240;
    person.add<game::Characters_AI>().wanderRadius = spec.wanderRadius;
    auto& gait = person.add<WandererGait>();
    gait.animation = person.get<engine::Animation>();
    gait.agent = &agent;
    scene.endBuild();
    return person;
}

// --- templates -----------------------------------------------------------------------------------

namespace {

// The body left where a civilian was shot: it falls from its first step, and
// its blood pool shows under the hips 3 s later. Its limbs count as scenery.
Object& civilianBody(Scene& s) {
    PersonLook look{{0.75f, 0.55f, 0.3f, 1},
                    {0.25f, 0.3f, 0.45f, 1},
                    {0.85f, 0.68f, 0.55f, 1},
                    {0.2f, 0.12f, 0.05f, 1},
                    "civilian"};
    s.beginBuild();
    Object& body =
        engine::buildHumanoid(s, "CivilianBody", humanoidLook(look, false, "CivilianBody"), "Untagged");
    tagHead(body, "Untagged");
    dressForRole(s, body, look, false);
    body.get<engine::Ragdoll>()->kinematicOnAwake = false;
    Object& pool = s.create("BloodPool", &body);
    auto& sprite = pool.add<engine::SpriteRenderer>();
    sprite.sprite = "blood";
    sprite.color = Color{0.45f, 0.02f, 0.02f, 0.95f};
    sprite.size = engine::Vec2(1.3f);
    sprite.faceCamera = false;
    pool.setActive(false);
    auto& handler = body.add<game::RagdollHandler>();
    handler.blood = &pool;
    handler.bloodPoint = body.child(engine::humanoid::kHips);
    s.endBuild();
    return body;
}

}  // namespace

void registerPersonTemplates() {
    if (engine::hasTemplate(kCivilianRagdollTemplate)) return;
    engine::registerTemplate(std::string(kCivilianRagdollTemplate), civilianBody);
}

}  // namespace scenes
