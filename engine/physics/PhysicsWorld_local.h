#pragma once
// The physics world's insides: the Bullet world and the table of bodies that
// mirror the scene's colliders and rigid bodies. Only engine/physics/*.cpp
// include this file.
//
// Every collider lives in one BodyEntry:
// - a rigidbody's entry holds a btRigidBody with a compound shape, one child
//   per solid convex collider on its object and the children below it;
// - a static collider, a trigger or a mesh collider has an entry of its own
//   (a btCollisionObject that follows the collider's transform). A trigger or
//   mesh collider below a rigidbody still counts as that body's
//   (`attached`): it moves with it and is filtered as it is.
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine::detail {

enum class BodyKind { Static, Kinematic, Dynamic };

inline btVector3 bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}
// Puts a body somewhere without a velocity from the jump. (Bullet's own
// setCenterOfMassTransform lets a kinematic body measure the jump as a move.)
inline void placeBody(btRigidBody& b, const btTransform& t) {
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    b.updateInertiaTensor();
}

// Bit of a layer in a query mask; layers outside 0..31 only meet a full mask.
inline bool layerInMask(int layer, unsigned mask) {
    if (mask == ~0u) return true;
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// What a collider's shape was built from, to notice changed fields.
struct ShapeKey {
    Collider::Kind kind = Collider::Kind::Box;
    Vec3 dims{0};  // box size, or (radius, height, direction), or (vertex count, index count, 0)
    const void* meshData = nullptr;
    Vec3 center{0};
    Vec3 scale{1};
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey shapeKeyOf(const Collider& c, const Vec3& scale);

struct ChildEntry {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data of a mesh collider (scaled vertices, valid triangles).
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    ShapeKey key;
    Mat4 lastWorld{0};                               // the collider object's matrix when last pushed
    btTransform local = btTransform::getIdentity();  // in the rigid body's frame (compound children)
};

struct BodyEntry {
    int index = -1;                 // in PhysicsWorldImpl::bodies
    Object* object = nullptr;       // whose transform the body follows or drives
    Rigidbody* rb = nullptr;        // the rigidbody of a compound body
    Rigidbody* attached = nullptr;  // for a standalone trigger or mesh below a rigidbody
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool compound = false;
    std::unique_ptr<btCollisionObject> co;  // a btRigidBody for compound bodies
    std::unique_ptr<btCompoundShape> compoundShape;
    std::vector<ChildEntry> children;
    Mat4 lastRoot{0};            // the rigidbody object's matrix when last pushed or written
    int layer = 0;               // as filtered; re-filtered when the object's layer changes
    Ragdoll* ragdoll = nullptr;  // the ragdoll this body is a limb of (cleared when it goes)
    bool ragdollSelfCollision = false;
    // Moves by transform longer than this (metres, the smallest half size)
    // are swept for what they pass through; 0: never.
    float sweepDistance = 0;
    // Rigidbody fields as applied, to notice direct writes.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true;
    Vec3 gravity{0};

    btRigidBody* body() const { return compound ? static_cast<btRigidBody*>(co.get()) : nullptr; }
    Rigidbody* owner() const { return rb ? rb : attached; }
    Collider* colliderAt(int childIndex) const {
        if (children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children[0].collider;
        return children[childIndex].collider;
    }
};

struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;  // null: fixed to the world
};

// A contact or trigger pair between two colliders, ordered by address.
struct PairKey {
    Collider* a;
    Collider* b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.a) ^ (std::hash<const void*>()(k.b) * 31);
    }
};
struct PairState {
    bool trigger = false;
    bool announced = false;  // its enter call is queued
    bool entered = false;    // its enter call has gone out: an exit will follow
    uint64_t seen = 0;       // the step that last saw it touching
    Vec3 point{0};
    Vec3 normal{0};  // from b towards a
};

// A collider that a body moved by its transform passed through between two
// steps; it counts as touching at the next step.
struct SweptContact {
    std::weak_ptr<Component> mover, other;  // colliders; either may be gone by then
    Vec3 point{0};
    Vec3 normal{0};  // from other towards mover
};

// One call to hand out after the step. Holds both sides alive, so a side
// destroyed by an earlier call is still safe to name.
struct ContactEvent {
    enum Type { Enter, Exit } type = Enter;
    bool trigger = false;
    std::shared_ptr<Component> a, b;  // the two colliders
    std::shared_ptr<Object> objA, objB;
    std::shared_ptr<Object> rbObjA, rbObjB;  // their rigidbodies' objects when those differ
    Vec3 point{0};
    Vec3 normal{0};            // from b towards a
    Vec3 relativeVelocity{0};  // a's minus b's
};

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Static and kinematic pairs are wanted too (trigger and contact calls for
    // animated limbs); the pair filter below has already ruled out the rest.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct PhysicsWorldImpl;
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorldImpl& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    PhysicsWorldImpl& world_;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner, Scene& scene);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<Collider*> pendingColliders;  // enabled, not yet built
    std::vector<std::unique_ptr<JointEntry>> joints;
    bool jointsPending = false;
    uint64_t syncedEpoch = 0;         // Transform::changeCount() at the last sync
    unsigned ignoredLayers[32] = {};  // bit b of row a: layers a and b never touch

    std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
    std::vector<SweptContact> swept;
    // Pairs ended by colliders leaving the world, called as soon as the world
    // is in order again (at the end of the call that removed them).
    std::vector<ContactEvent> pendingExits;
    uint64_t stepCount = 0;
    bool delivering = false;

    // --- bodies (PhysicsBodies.cpp) ---
    void queueCollider(Collider& c);
    void flushPending();
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool leavingWorld);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void setKinematic(Rigidbody& rb, bool kinematic);
    void refreshCollider(Collider& c);
    void refreshRagdoll(Ragdoll& r);
    Rigidbody* nearestBodyInWorld(const Object& o) const;
    BodyEntry& newEntry();
    void deleteEntry(BodyEntry& e);
    void buildChildShape(ChildEntry& child, const Vec3& scale);
    void rebuildCompound(BodyEntry& e);
    void applyRigidbodyFields(BodyEntry& e);
    void readdToWorld(BodyEntry& e);
    void addToWorld(BodyEntry& e);
    void removeFromWorld(BodyEntry& e);
    void assignRagdoll(BodyEntry& e);
    bool pairAllowed(const BodyEntry& a, const BodyEntry& b) const;

    // --- joints (PhysicsJoints.cpp) ---
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void dropJointsOf(BodyEntry& e);
    void makePendingJoints();
    void updateJointStates();

    // --- transforms (PhysicsWorld.cpp) ---
    void sync();
    void pushTransforms();
    void pushStandalone(BodyEntry& e, bool force = false);
    void pushCompound(BodyEntry& e);
    void checkFields();
    void sweepMove(BodyEntry& e, const btTransform& from, const btTransform& to);
    void writeBackDynamic();

    // --- contacts (PhysicsContacts.cpp) ---
    void forgetPairsOf(Collider& c, bool tell = true);
    void gatherContacts(std::vector<ContactEvent>& out);
    void dispatch(std::vector<ContactEvent>& events);
    void deliverPendingExits();
    ContactEvent makeEvent(ContactEvent::Type type, Collider& a, Collider& b, const PairState& s) const;

    static BodyEntry* entryOf(const btCollisionObject* co) {
        return co ? static_cast<BodyEntry*>(co->getUserPointer()) : nullptr;
    }
};

}  // namespace engine::detail
