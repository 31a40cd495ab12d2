// The physics world's step and its mirror of the scene's transforms:
// moved transforms are pushed to Bullet before every step and query, and
// dynamic bodies are written back to their transforms after every step.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld_local.h"

namespace engine {

using detail::BodyEntry;
using detail::BodyKind;
using detail::bt;
using detail::ChildEntry;
using detail::sameMatrix;
using detail::vec;

namespace detail {

// Metres in one step beyond which a kinematic body's move counts as a
// placement (100 m/s at 50 steps a second).
constexpr float kKinematicJump = 2.f;
// Metres in one step beyond which a move by transform is not swept for what
// it passes through (1000 m/s: faster than any bullet, slower than a respawn).
constexpr float kLongestSweep = 20.f;

void PhysicsWorldImpl::sync() {
    flushPending();
    makePendingJoints();
    if (Transform::changeCount() == syncedEpoch) return;
    pushTransforms();
    syncedEpoch = Transform::changeCount();
}

void PhysicsWorldImpl::pushTransforms() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyEntry& e = *bodies[i];
        if (e.compound)
            pushCompound(e);
        else
            pushStandalone(e);
    }
}

void PhysicsWorldImpl::pushStandalone(BodyEntry& e, bool force) {
    ChildEntry& ch = e.children[0];
    const Transform& t = ch.collider->transform();
    const Mat4& m = t.localToWorld();
    if (!force && sameMatrix(m, ch.lastWorld)) return;
    ch.lastWorld = m;
    bool inWorld = e.co->getBroadphaseHandle() != nullptr;
    Vec3 scale = t.lossyScale();
    bool rebuild = scale != ch.key.scale;
    if (rebuild) {
        removeFromWorld(e);
        buildChildShape(ch, scale);
        e.co->setCollisionShape(ch.shape.get());
    }
    btTransform w(bt(t.rotation()), bt(t.transformPoint(ch.collider->center)));
    e.co->setWorldTransform(w);
    e.co->setInterpolationWorldTransform(w);
    if (rebuild && inWorld)
        addToWorld(e);
    else if (inWorld)
        world.updateSingleAabb(e.co.get());
}

void PhysicsWorldImpl::pushCompound(BodyEntry& e) {
    const Transform& t = e.object->transform();
    const Mat4& root = t.localToWorld();
    bool rootMoved = !sameMatrix(root, e.lastRoot);
    bool reshape = false;
    bool partsMoved = false;
    for (ChildEntry& ch : e.children) {
        const Transform& ct = ch.collider->transform();
        const Mat4& m = ct.localToWorld();
        if (sameMatrix(m, ch.lastWorld)) continue;
        ch.lastWorld = m;
        Vec3 scale = ct.lossyScale();
        if (scale != ch.key.scale) {
            removeFromWorld(e);  // Bullet lets go of the old shape first
            buildChildShape(ch, scale);
            reshape = true;
        } else if (&ch.collider->object() != e.object) {
            // A child object moved against its body (an animated part).
            Quat inv = glm::inverse(t.rotation());
            btTransform local(bt(inv * ct.rotation()),
                              bt(inv * (ct.transformPoint(ch.collider->center) - t.position())));
            if (!(local.getOrigin() - ch.local.getOrigin()).fuzzyZero() ||
                local.getRotation().angleShortestPath(ch.local.getRotation()) > 1e-5f) {
                ch.local = local;
                partsMoved = true;
            }
        }
    }
    btCompoundShape& compound = *e.compoundShape;
    if (partsMoved && !reshape && e.body()->getCollisionShape() == &compound) {
        // Parts moved within the body: the compound takes their new places as they are.
        for (size_t i = 0; i < e.children.size(); ++i)
            compound.updateChildTransform(static_cast<int>(i), e.children[i].local, false);
        compound.recalculateLocalAabb();
        if (e.body()->getBroadphaseHandle()) world.updateSingleAabb(e.body());
    } else if (partsMoved) {
        reshape = true;  // a single centred shape became an offset one
    }
    if (reshape) {
        rebuildCompound(e);  // also places the body where its object is
        return;
    }
    if (!rootMoved) return;
    e.lastRoot = root;
    btRigidBody& b = *e.body();
    btTransform w(bt(t.rotation()), bt(t.position()));
    float moved2 = (w.getOrigin() - b.getWorldTransform().getOrigin()).length2();
    if (e.sweepDistance > 0 && moved2 > e.sweepDistance * e.sweepDistance &&
        moved2 < kLongestSweep * kLongestSweep && b.getBroadphaseHandle())
        sweepMove(e, b.getWorldTransform(), w);
    if (e.kind == BodyKind::Kinematic) {
        // The step measures the body's velocity from where it was at the last
        // step; a jump of more than a few metres is a placement, not a move,
        // and leaves the body at rest (a figure placed and killed at once
        // must not fly off when released).
        bool jump = (w.getOrigin() - b.getInterpolationWorldTransform().getOrigin()).length2() >
                    kKinematicJump * kKinematicJump;
        if (jump)
            placeBody(b, w);
        else
            b.setWorldTransform(w);
    } else {
        placeBody(b, w);  // game code placed it: a teleport
        b.activate(true);
    }
    if (b.getBroadphaseHandle()) world.updateSingleAabb(&b);
}

namespace {

// Every collider a moving shape meets on its way, triggers included.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    PhysicsWorldImpl& world;
    BodyEntry& self;
    struct Hit {
        Collider* collider;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;
    SweepAll(PhysicsWorldImpl& w, BodyEntry& e) : world(w), self(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        BodyEntry* other = PhysicsWorldImpl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return other && world.pairAllowed(self, *other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        BodyEntry* e = PhysicsWorldImpl::entryOf(r.m_hitCollisionObject);
        if (!e) return m_closestHitFraction;
        Collider* c =
            e->colliderAt(e->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (c && std::none_of(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; }))
            hits.push_back({c, r.m_hitPointLocal, n});
        return m_closestHitFraction;  // keep going: all of them count
    }
};

}  // namespace

// A body moved by its transform further than its own size in one go (a
// projectile flown by game code) would jump over a thin limb; what lies on
// its way is noted and reported as touched at the next step.
void PhysicsWorldImpl::sweepMove(BodyEntry& e, const btTransform& from, const btTransform& to) {
    auto* shape = e.body()->getCollisionShape();
    if (!shape->isConvex() || e.children.empty()) return;
    SweepAll cb(*this, e);
    world.convexSweepTest(static_cast<btConvexShape*>(shape), from, to, cb);
    Collider* mover = e.children[0].collider;
    for (auto& h : cb.hits)
        swept.push_back({mover->weak_from_this(), h.collider->weak_from_this(), vec(h.point), vec(h.normal)});
}

// Picks up fields written directly between steps: shape sizes, triggers,
// layers, rigidbody properties and the world's gravity.
void PhysicsWorldImpl::checkFields() {
    std::vector<Collider*> reshaped;
    std::vector<BodyEntry*> refilter, reapply;
    for (auto& ep : bodies) {
        BodyEntry& e = *ep;
        for (ChildEntry& ch : e.children) {
            const Collider& c = *ch.collider;
            if (!(shapeKeyOf(c, ch.key.scale) == ch.key)) reshaped.push_back(ch.collider);
        }
        int layer = e.object->layer;
        if (layer != e.layer) {
            e.layer = layer;
            refilter.push_back(&e);
        }
        if (e.rb && (e.rb->mass != e.mass || e.rb->drag != e.drag || e.rb->angularDrag != e.angularDrag ||
                     e.rb->useGravity != e.useGravity || owner.gravity != e.gravity ||
                     e.rb->isKinematic != (e.kind == BodyKind::Kinematic)))
            reapply.push_back(&e);
    }
    for (BodyEntry* e : refilter) readdToWorld(*e);
    for (BodyEntry* e : reapply) {
        if (e->rb->isKinematic != (e->kind == BodyKind::Kinematic)) {
            setKinematic(*e->rb, e->rb->isKinematic);
        } else {
            removeFromWorld(*e);
            applyRigidbodyFields(*e);
            addToWorld(*e);
        }
    }
    for (Collider* c : reshaped) refreshCollider(*c);
}

// Dynamic bodies that moved in the step drive their objects, parents before
// children so that a limb is not moved again by its parent afterwards.
void PhysicsWorldImpl::writeBackDynamic() {
    std::vector<std::pair<int, BodyEntry*>> moved;
    for (auto& e : bodies) {
        if (!e->compound || e->kind != BodyKind::Dynamic) continue;
        btRigidBody& b = *e->body();
        if (!b.getBroadphaseHandle() || !b.isActive()) continue;
        int depth = 0;
        for (const Transform* p = e->object->transform().parent(); p; p = p->parent()) ++depth;
        moved.emplace_back(depth, e.get());
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, e] : moved) {
        btRigidBody& b = *e->body();
        float maxW = std::max(e->rb->maxAngularVelocity, 0.f);
        btVector3 w = b.getAngularVelocity();
        if (w.length2() > maxW * maxW) b.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& t = b.getWorldTransform();
        Transform& tr = e->object->transform();
        tr.setPosition(vec(t.getOrigin()));
        tr.setRotation(detail::quat(t.getRotation()));
    }
    // Remember what we wrote, so the next sync does not take it for a teleport.
    for (auto& [depth, e] : moved) {
        e->lastRoot = e->object->transform().localToWorld();
        for (ChildEntry& ch : e->children) ch.lastWorld = ch.collider->transform().localToWorld();
    }
}

}  // namespace detail

// --- PhysicsWorld ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<detail::PhysicsWorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) {
    auto& w = *impl_;
    w.flushPending();
    w.checkFields();
    w.sync();
    w.updateJointStates();
    if (dt > 0) w.world.stepSimulation(dt, 0);
    w.stepCount++;
    w.writeBackDynamic();
    w.sync();  // colliders that follow the bodies just moved
    std::vector<detail::ContactEvent> events;
    w.gatherContacts(events);
    w.dispatch(events);
}

void PhysicsWorld::sync() {
    impl_->sync();
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size() + impl_->pendingColliders.size());
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        logError("ignoreLayerCollision: layers run from 0 to 31, not " + std::to_string(a) + " and " +
                 std::to_string(b));
        return;
    }
    auto& w = *impl_;
    unsigned before = w.ignoredLayers[a];
    if (ignore) {
        w.ignoredLayers[a] |= 1u << b;
        w.ignoredLayers[b] |= 1u << a;
    } else {
        w.ignoredLayers[a] &= ~(1u << b);
        w.ignoredLayers[b] &= ~(1u << a);
    }
    if (before == w.ignoredLayers[a]) return;
    // Pairs already made are filtered again by joining anew.
    for (auto& e : w.bodies)
        if (e->layer == a || e->layer == b) w.readdToWorld(*e);
}

bool PhysicsWorld::isLayerCollisionIgnored(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (impl_->ignoredLayers[a] >> b) & 1u;
}

}  // namespace engine
