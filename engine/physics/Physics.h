#pragma once
// Physics: colliders, rigid bodies, joints, ragdolls and the scene's physics
// world (ray casts, sphere casts, overlaps, contact and trigger calls).
//
//   auto& world = scene.system<PhysicsWorld>();
//   if (auto hit = world.raycast(eye, forward, 500, 1u << kPeopleLayer))
//       hit->object->tag ...
//
// Built on Bullet; Bullet's headers stay inside engine/physics/*.cpp.
//
// Sections: shapes (Collider and its kinds) - Rigidbody - joints - Ragdoll -
// PhysicsWorld.
//
// Rules every part follows:
// - A collider sits on an object; the object's tag and layer are the
//   collider's tag and layer, read live. Sizes scale with the object's world
//   scale. Disabling a collider or its rigidbody, or deactivating the object,
//   takes it out of the world; enabling brings it back.
// - A rigidbody's colliders are those on its object and on the children
//   below it that have no active rigidbody of their own (one compound body).
//   Colliders without a rigidbody above them are static: they may still be
//   moved by their transforms and the world follows.
// - Dynamic bodies drive their objects' transforms after every step; static
//   and kinematic ones follow their transforms. Setting a dynamic body's
//   transform from game code teleports it.
// - Queries always see the current transforms, also between steps.
// - Contacts are gathered after each step and handed out afterwards
//   (enter once per new pair, exit when the pair ends or a collider leaves
//   the world). Kinematic bodies report contacts and triggers with static and
//   kinematic colliders too; two static colliders never do, and the limbs of
//   one ragdoll never meet each other (see Ragdoll::selfCollision). The calls
//   reach every component of both objects (disabled ones too) and of the
//   rigidbody's object when a child collider was touched.
// - Shape fields changed at run time (size, radius, center, isTrigger, the
//   mesh) are picked up at the next physics step, or at once by refresh().
//   A collider or joint enabled by game code joins the world at the next
//   step or query, so the fields set right after adding it are the ones it
//   starts with.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct PhysicsWorldImpl;
struct BodyEntry;
struct JointEntry;
}  // namespace detail

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

enum class ForceMode {
    Force,           // newtons, spread over the next step (mass matters)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // metres a second, at once (mass ignored)
    Acceleration,    // metres a second squared over the next step (mass ignored)
};

// --- shapes ---------------------------------------------------------------------

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    bool isTrigger = false;  // reports onTriggerEnter/Exit and never pushes anything
    Vec3 center{0};          // offset of the shape in the object's local space (scaled with it)

    ~Collider() override;
    virtual Kind kind() const = 0;

    // The rigidbody this collider moves with (on its object or the nearest
    // one above it), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it is now.
    Bounds worldBounds() const;
    bool inWorld() const { return entry_ != nullptr; }
    // Applies changed shape fields now instead of at the next physics step.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend struct detail::PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::BodyEntry* entry_ = nullptr;  // the world's body holding this collider
    int child_ = -1;                      // index in that body's compound, -1 when alone
    bool pending_ = false;                // enabled, joins the world at the next step or query
};

class BoxCollider : public Collider {
    SNIPER_COMPONENT(BoxCollider)
public:
    Vec3 size{1};  // full edge lengths in local units
    Kind kind() const override { return Kind::Box; }
    void reflect(Members& m) override;
};

class SphereCollider : public Collider {
    SNIPER_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  // scaled by the largest axis of the world scale
    Kind kind() const override { return Kind::Sphere; }
    void reflect(Members& m) override;
};

class CapsuleCollider : public Collider {
    SNIPER_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included; never less than 2 * radius
    int direction = 1;  // axis of the capsule: 0 = X, 1 = Y, 2 = Z
    Kind kind() const override { return Kind::Capsule; }
    void reflect(Members& m) override;
};

// A triangle mesh (level geometry). Below a rigidbody it moves with the body
// (a step behind) and is hit by casts, but never pushes anything.
class MeshCollider : public Collider {
    SNIPER_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;  // local space
    std::vector<int> indices;    // three per triangle; out-of-range triangles are skipped
    Kind kind() const override { return Kind::Mesh; }
};

// --- rigid bodies -----------------------------------------------------------------

class Rigidbody : public Component {
    SNIPER_COMPONENT(Rigidbody)
public:
    float mass = 1;                // kilograms
    float drag = 0;                // linear slow-down, 1/s (0: none)
    float angularDrag = 0.05f;     // 1/s
    float maxAngularVelocity = 7;  // radians a second
    // Moved by its transform (animation, game code) instead of by forces.
    // Write it through setKinematic() at run time; a direct write is picked
    // up at the next step.
    bool isKinematic = false;
    bool useGravity = true;

    ~Rigidbody() override;

    Vec3 velocity() const;  // metres a second
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians a second, world axes
    void setAngularVelocity(const Vec3& w);
    // Forces do nothing on a kinematic body or one outside the world.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
    // Switches between driven by its transform and driven by physics; the
    // body keeps the velocity its last transform moves gave it.
    void setKinematic(bool kinematic);
    void wakeUp();
    bool isSleeping() const;
    bool inWorld() const { return entry_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void reflect(Members& m) override;

private:
    friend struct detail::PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::BodyEntry* entry_ = nullptr;
    Vec3 velocity_{0};  // kept while outside the world
    Vec3 angularVelocity_{0};
};

// --- joints -----------------------------------------------------------------------

// A joint sits on the child limb's object, next to its rigidbody, and links
// it to `connectedBody` (or to a fixed point in the world when that is
// empty). It is made once both bodies are in the world and goes when either
// leaves; the two bodies it links never collide with each other.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};      // pivot in this object's local space
    Vec3 axis{1, 0, 0};  // main axis in this object's local space (twist or hinge axis)

    ~Joint() override;
    // The constraint exists (both bodies are in the world).
    bool inWorld() const;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend struct detail::PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::JointEntry* entry_ = nullptr;  // registered with the world (made or waiting)
};

// A ball joint with a twist limit about `axis` and two swing limits across
// it: shoulders, hips, the neck.
class CharacterJoint : public Joint {
    SNIPER_COMPONENT(CharacterJoint)
public:
    float twistLimit = 30;   // degrees either way about the axis
    float swingLimit1 = 40;  // degrees
    float swingLimit2 = 40;  // degrees
};

// One degree of freedom about `axis`: knees, elbows, doors.
class HingeJoint : public Joint {
    SNIPER_COMPONENT(HingeJoint)
public:
    bool useLimits = false;
    float minAngle = -90;  // degrees
    float maxAngle = 90;   // degrees
};

// --- ragdolls -----------------------------------------------------------------------

// The rigid bodies of one figure, switched together: kinematic while the
// person lives (the limbs follow the animation and still carry the hit
// colliders), released to physics at death.
class Ragdoll : public Component {
public:
    // Its own class name, so that a game-side component called Ragdoll can
    // be looked up by name without meeting this one.
    static constexpr std::string_view kClassName = "PhysicsRagdoll";
    std::string_view className() const override { return kClassName; }

    bool kinematicOnAwake = true;  // start as a living figure
    // Whether the limbs collide with one another. Off by default: limbs
    // overlap at the joints, and a figure that pushes itself apart twitches.
    bool selfCollision = false;

    // Every rigidbody on this object and below it, inactive ones too.
    std::vector<Rigidbody*> bodies() const;
    // All limbs at once; limbs that join the world later follow suit.
    void setKinematic(bool kinematic);
    bool released() const { return released_; }
    // Pushes the limb nearest to `worldPoint` at that point (newton-seconds).
    void addImpulse(const Vec3& worldPoint, const Vec3& impulse);
    Rigidbody* nearestBody(const Vec3& worldPoint) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend struct detail::PhysicsWorldImpl;
    bool released_ = false;
    bool switched_ = false;  // setKinematic was called: limbs joining later take its state
};

// --- the world ------------------------------------------------------------------------

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;        // the collider's object
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigidbody, or null
    Vec3 point{0};                   // world
    Vec3 normal{0};                  // world, unit, facing the caster
    float distance = 0;              // along the cast from its origin
};

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0, -9.81f, 0};  // metres a second squared; read at every step

    // One step of `dt` scaled seconds: push moved transforms, simulate, write
    // dynamic bodies back to their transforms, then the contact calls.
    void physicsStep(float dt) override;

    // Layer mask: bit n = layer n (layers outside 0..31 only meet the full
    // mask). A cast without a finite length reaches 100 km; a zero direction
    // or a length of 0 or less meets nothing. Rays are good to a few
    // millimetres, sweeps to a few centimetres.
    // The closest hit along the ray, or none.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                      unsigned layerMask = ~0u, bool hitTriggers = false);
    // One hit per collider, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                       unsigned layerMask = ~0u, bool hitTriggers = false);
    // A sphere of `radius` swept along the ray; the first collider it meets.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         unsigned layerMask = ~0u, bool hitTriggers = false);
    // The first collider between two points (set when the line is blocked).
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, unsigned layerMask = ~0u,
                                       bool hitTriggers = false);
    // Every collider touching the sphere.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, unsigned layerMask = ~0u,
                                         bool hitTriggers = false);

    // Colliders on layers a and b stop (or start again) touching each other.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool isLayerCollisionIgnored(int a, int b) const;

    // Brings Bullet up to date with the transforms now (queries do it themselves).
    void sync();
    // Bodies in the world (static colliders count one each, and so do those
    // waiting to join); for tests and stats.
    int bodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class Ragdoll;
    std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace engine
