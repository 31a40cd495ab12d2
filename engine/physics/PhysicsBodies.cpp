// Bodies of the physics world: which Bullet object holds each collider, the
// shapes built from the collider fields, rigid body properties, and the pair
// filter that says which bodies may touch at all.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld_local.h"
#include "engine/time/Time.h"

namespace engine::detail {
namespace {

constexpr float kMinSize = 1e-4f;        // metres; shapes never shrink below this
constexpr float kDefaultMargin = 0.04f;  // Bullet's margin for boxes, metres

Vec3 absScale(const Vec3& s) {
    return Vec3(std::max(std::abs(s.x), kMinSize), std::max(std::abs(s.y), kMinSize),
                std::max(std::abs(s.z), kMinSize));
}

bool standalone(const Collider& c) {
    return c.isTrigger || c.kind() == Collider::Kind::Mesh;
}

}  // namespace

ShapeKey shapeKeyOf(const Collider& c, const Vec3& scale) {
    ShapeKey k;
    k.kind = c.kind();
    k.center = c.center;
    k.scale = scale;
    k.trigger = c.isTrigger;
    switch (c.kind()) {
        case Collider::Kind::Box:
            k.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            k.dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            break;
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            k.dims = Vec3(cap.radius, cap.height, static_cast<float>(cap.direction));
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            k.dims = Vec3(static_cast<float>(m.vertices.size()), static_cast<float>(m.indices.size()), 0);
            k.meshData = m.vertices.data();
            break;
        }
    }
    return k;
}

namespace {

// Linear drag as a slow-down rate (1/s, applied as v /= 1 + drag * dt each
// step) turned into Bullet's damping (fraction of speed lost per second).
float dampingFromDrag(float drag, float dt) {
    if (drag <= 0) return 0;
    float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1.f) < 1e-6f;
}

}  // namespace

// --- the Bullet world ----------------------------------------------------------------

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->isActive() && !b->isActive()) return false;       // both asleep or static: nothing new
    return a->checkCollideWith(b) && b->checkCollideWith(a);  // joined bodies do not collide
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = PhysicsWorldImpl::entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = PhysicsWorldImpl::entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;  // a query's own object
    return world_.pairAllowed(*a, *b);
}

bool PhysicsWorldImpl::pairAllowed(const BodyEntry& a, const BodyEntry& b) const {
    if (&a == &b) return false;
    if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
    if (a.owner() && a.owner() == b.owner()) return false;  // parts of one body
    if (a.ragdoll && a.ragdoll == b.ragdoll && !a.ragdollSelfCollision) return false;
    if (a.layer >= 0 && a.layer < 32 && b.layer >= 0 && b.layer < 32 &&
        (ignoredLayers[a.layer] >> b.layer) & 1u)
        return false;
    return true;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own (useGravity)
    // Only what moved updates its box: static colliders are pushed by hand.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& j : joints) {
        if (j->constraint) world.removeConstraint(j->constraint.get());
        j->joint->entry_ = nullptr;
        j->joint->world_ = nullptr;
    }
    joints.clear();
    for (auto& e : bodies) {
        removeFromWorld(*e);
        for (auto& ch : e->children) {
            ch.collider->entry_ = nullptr;
            ch.collider->child_ = -1;
            ch.collider->world_ = nullptr;
        }
        if (e->rb) {
            e->rb->entry_ = nullptr;
            e->rb->world_ = nullptr;
        }
    }
    bodies.clear();
    for (Collider* c : pendingColliders) {
        c->pending_ = false;
        c->world_ = nullptr;
    }
    pendingColliders.clear();
    pairs.clear();
    pendingExits.clear();
}

// --- entries ---------------------------------------------------------------------------

BodyEntry& PhysicsWorldImpl::newEntry() {
    bodies.push_back(std::make_unique<BodyEntry>());
    bodies.back()->index = static_cast<int>(bodies.size()) - 1;
    return *bodies.back();
}

void PhysicsWorldImpl::deleteEntry(BodyEntry& e) {
    removeFromWorld(e);
    int i = e.index;
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
    bodies.pop_back();  // e is gone
}

void PhysicsWorldImpl::addToWorld(BodyEntry& e) {
    if (e.co->getBroadphaseHandle()) return;
    // Every object joins with the same group and mask: the pair filter decides.
    if (e.compound) {
        world.addRigidBody(e.body(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        world.addCollisionObject(e.co.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Static colliders sleep: they only wake what touches them when that moves.
        e.co->forceActivationState(e.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
}

void PhysicsWorldImpl::removeFromWorld(BodyEntry& e) {
    if (!e.co || !e.co->getBroadphaseHandle()) return;
    if (e.compound)
        world.removeRigidBody(e.body());
    else
        world.removeCollisionObject(e.co.get());
}

void PhysicsWorldImpl::readdToWorld(BodyEntry& e) {
    removeFromWorld(e);
    addToWorld(e);
}

Rigidbody* PhysicsWorldImpl::nearestBodyInWorld(const Object& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_) return rb;
    return nullptr;
}

void PhysicsWorldImpl::assignRagdoll(BodyEntry& e) {
    e.ragdoll = nullptr;
    e.ragdollSelfCollision = false;
    Rigidbody* rb = e.owner();
    if (!rb) return;
    for (const Transform* t = &rb->transform(); t; t = t->parent())
        if (auto* r = t->object().get<Ragdoll>(); r && r->enabled()) {
            e.ragdoll = r;
            e.ragdollSelfCollision = r->selfCollision;
            return;
        }
}

void PhysicsWorldImpl::refreshRagdoll(Ragdoll& r) {
    for (auto& e : bodies) {
        Rigidbody* rb = e->owner();
        if (!rb || !rb->transform().isChildOf(&r.transform())) continue;
        Ragdoll* before = e->ragdoll;
        bool selfBefore = e->ragdollSelfCollision;
        assignRagdoll(*e);
        if (before != e->ragdoll || selfBefore != e->ragdollSelfCollision) readdToWorld(*e);
    }
}

// --- shapes ------------------------------------------------------------------------------

void PhysicsWorldImpl::buildChildShape(ChildEntry& ch, const Vec3& scale) {
    Collider& c = *ch.collider;
    Vec3 s = absScale(scale);
    ch.key = shapeKeyOf(c, scale);
    ch.meshArray.reset();
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vec3 half = glm::max(glm::abs(static_cast<BoxCollider&>(c).size) * 0.5f * s, Vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(bt(half));
            // Small boxes (a bullet) keep their size: the margin lies inside the box.
            float minHalf = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(kDefaultMargin, minHalf * 0.25f));
            ch.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            float r = std::max(std::abs(static_cast<SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z}),
                               kMinSize);
            ch.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction, 0, 2);
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(cap.radius) * across, kMinSize);
            float cylinder = std::max(std::abs(cap.height) * s[axis] - 2 * r, 0.f);
            if (axis == 0)
                ch.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                ch.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                ch.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            ch.meshVertices.clear();
            ch.meshIndices.clear();
            for (const Vec3& v : m.vertices) {
                Vec3 w = v * scale;  // mirrored axes keep their sign: the rotation is applied by Bullet
                ch.meshVertices.insert(ch.meshVertices.end(), {w.x, w.y, w.z});
            }
            int n = static_cast<int>(m.vertices.size());
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                int a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                ch.meshIndices.insert(ch.meshIndices.end(), {a, b, d});
            }
            if (ch.meshIndices.empty()) {
                ch.shape = std::make_unique<btEmptyShape>();
                break;
            }
            ch.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(ch.meshIndices.size() / 3), ch.meshIndices.data(), 3 * sizeof(int), n,
                ch.meshVertices.data(), 3 * sizeof(float));
            ch.shape = std::make_unique<btBvhTriangleMeshShape>(ch.meshArray.get(), true);
            break;
        }
    }
    ch.shape->setUserPointer(&c);
}

// Where a compound child sits in its rigid body's frame (the body's object,
// unscaled): the collider's centre and rotation relative to it.
static btTransform childLocal(const Object& bodyObject, const Collider& c) {
    const Transform& bt0 = bodyObject.transform();
    Quat inv = glm::inverse(bt0.rotation());
    Vec3 p = inv * (c.transform().transformPoint(c.center) - bt0.position());
    Quat q = inv * c.transform().rotation();
    return btTransform(bt(q), bt(p));
}

void PhysicsWorldImpl::rebuildCompound(BodyEntry& e) {
    removeFromWorld(e);
    btCompoundShape& shape = *e.compoundShape;
    while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    for (size_t i = 0; i < e.children.size(); ++i) {
        ChildEntry& ch = e.children[i];
        ch.local = childLocal(*e.object, *ch.collider);
        ch.lastWorld = ch.collider->transform().localToWorld();
        ch.collider->child_ = static_cast<int>(i);
        shape.addChildShape(ch.local, ch.shape.get());
    }
    shape.recalculateLocalAabb();
    // One centred collider is the body's shape itself: exact inertia, and
    // Bullet's continuous collision only sweeps convex shapes.
    bool single =
        e.children.size() == 1 && isIdentity(e.children[0].local) && e.children[0].shape->isConvex();
    e.body()->setCollisionShape(single ? e.children[0].shape.get() : static_cast<btCollisionShape*>(&shape));
    const Transform& t = e.object->transform();
    placeBody(*e.body(), btTransform(bt(t.rotation()), bt(t.position())));
    e.lastRoot = t.localToWorld();
    applyRigidbodyFields(e);
    addToWorld(e);
}

void PhysicsWorldImpl::applyRigidbodyFields(BodyEntry& e) {
    btRigidBody& b = *e.body();
    Rigidbody& rb = *e.rb;
    bool kinematic = rb.isKinematic;
    e.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    float m = std::max(rb.mass, 1e-4f);
    if (kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (e.children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * m);  // no shape yet: a small ball
        else if (e.children.size() == 1 && isIdentity(e.children[0].local))
            e.children[0].shape->calculateLocalInertia(m, inertia);  // exact for one centred shape
        else
            e.compoundShape->calculateLocalInertia(m, inertia);
        b.setMassProps(m, inertia);
    }
    // setMassProps marks a massless body static; kinematic is what we mean.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.updateInertiaTensor();
    if (kinematic) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.setDamping(dampingFromDrag(rb.drag, Time::fixedDeltaTime),
                 dampingFromDrag(rb.angularDrag, Time::fixedDeltaTime));
    b.setGravity(rb.useGravity && !kinematic ? bt(owner.gravity) : btVector3(0, 0, 0));
    // Continuous collision for fast small bodies: once a step moves it further
    // than its smallest half size, a swept sphere stops it at the first thing
    // in its way (a bullet at 400 m/s against a limb 0.3 m across). Bullet
    // sweeps only bodies of one convex shape: a projectile has one collider.
    // A body moved by its transform gets the same care from a sweep of its
    // own (PhysicsWorldImpl::sweepMove).
    e.sweepDistance = 0;
    if (!e.children.empty()) {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        e.sweepDistance = std::max(std::min({half.x(), half.y(), half.z()}), kMinSize);
    }
    if (!kinematic && e.sweepDistance > 0) {
        b.setCcdMotionThreshold(e.sweepDistance);
        b.setCcdSweptSphereRadius(e.sweepDistance * 0.8f);
    } else {
        b.setCcdMotionThreshold(0);
    }
    e.mass = rb.mass;
    e.drag = rb.drag;
    e.angularDrag = rb.angularDrag;
    e.useGravity = rb.useGravity;
    e.gravity = owner.gravity;
}

// --- colliders -----------------------------------------------------------------------------

void PhysicsWorldImpl::queueCollider(Collider& c) {
    c.world_ = &owner;
    if (c.pending_ || c.entry_) return;
    c.pending_ = true;
    pendingColliders.push_back(&c);
}

void PhysicsWorldImpl::flushPending() {
    if (pendingColliders.empty()) return;
    auto list = std::move(pendingColliders);
    pendingColliders.clear();
    for (Collider* c : list) {
        c->pending_ = false;
        if (c->isActiveAndEnabled()) addCollider(*c);
    }
}

void PhysicsWorldImpl::addCollider(Collider& c) {
    if (c.pending_) {
        std::erase(pendingColliders, &c);
        c.pending_ = false;
    }
    if (c.entry_) return;
    c.world_ = &owner;
    Vec3 scale = c.transform().lossyScale();
    Rigidbody* rb = nearestBodyInWorld(c.object());
    if (rb && !standalone(c)) {
        BodyEntry& e = *rb->entry_;
        e.children.emplace_back();
        e.children.back().collider = &c;
        buildChildShape(e.children.back(), scale);
        c.entry_ = &e;
        rebuildCompound(e);
        return;
    }
    BodyEntry& e = newEntry();
    e.object = &c.object();
    e.attached = rb;
    e.kind = rb ? rb->entry_->kind : BodyKind::Static;
    e.trigger = c.isTrigger;
    e.layer = c.object().layer;
    e.children.emplace_back();
    ChildEntry& ch = e.children.back();
    ch.collider = &c;
    buildChildShape(ch, scale);
    e.co = std::make_unique<btCollisionObject>();
    e.co->setCollisionShape(ch.shape.get());
    e.co->setUserPointer(&e);
    int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.co->setCollisionFlags(flags);
    assignRagdoll(e);
    c.entry_ = &e;
    c.child_ = -1;
    pushStandalone(e, true);
    addToWorld(e);
}

void PhysicsWorldImpl::removeCollider(Collider& c, bool leavingWorld) {
    if (c.pending_) {
        std::erase(pendingColliders, &c);
        c.pending_ = false;
    }
    if (!c.entry_) return;
    if (leavingWorld) forgetPairsOf(c);
    if (c.weak_from_this().expired()) forgetPairsOf(c, false);  // being freed: no pair may name it
    BodyEntry& e = *c.entry_;
    c.entry_ = nullptr;
    c.child_ = -1;
    if (!e.compound) {
        deleteEntry(e);
        return;
    }
    std::erase_if(e.children, [&](const ChildEntry& ch) { return ch.collider == &c; });
    rebuildCompound(e);
}

void PhysicsWorldImpl::refreshCollider(Collider& c) {
    if (!c.entry_) return;
    BodyEntry& e = *c.entry_;
    Vec3 scale = c.transform().lossyScale();
    bool wasStandalone = !e.compound;
    if (wasStandalone != (standalone(c) || !e.owner()) || e.trigger != c.isTrigger) {
        // Trigger or mesh switched: the collider changes entry; its pairs carry on.
        removeCollider(c, false);
        addCollider(c);
        return;
    }
    for (auto& ch : e.children) {
        if (ch.collider != &c) continue;
        if (e.compound) {
            removeFromWorld(e);  // Bullet lets go of the old shape first
            buildChildShape(ch, scale);
            rebuildCompound(e);
        } else {
            removeFromWorld(e);
            buildChildShape(ch, scale);
            e.co->setCollisionShape(ch.shape.get());
            pushStandalone(e, true);
            addToWorld(e);
        }
        return;
    }
}

// --- rigid bodies -------------------------------------------------------------------------

void PhysicsWorldImpl::addRigidbody(Rigidbody& rb) {
    if (rb.entry_) return;
    rb.world_ = &owner;
    BodyEntry& e = newEntry();
    e.object = &rb.object();
    e.rb = &rb;
    e.compound = true;
    e.kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    e.layer = rb.object().layer;
    e.compoundShape = std::make_unique<btCompoundShape>(true, 1);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.compoundShape.get());
    e.co = std::make_unique<btRigidBody>(info);
    e.co->setUserPointer(&e);
    rb.entry_ = &e;
    assignRagdoll(e);
    if (e.ragdoll && e.ragdoll->switched_) rb.isKinematic = !e.ragdoll->released_;  // a limb joins its figure
    e.kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;

    // Take over the colliders that now belong to this body: its own and
    // those below it up to the next rigidbody (static until now, or parts of
    // a rigidbody further up, or followers of one).
    for (Collider* c : rb.object().getAllInChildren<Collider>()) {
        if (!c->isActiveAndEnabled() || nearestBodyInWorld(c->object()) != &rb) continue;
        removeCollider(*c, false);
        if (standalone(*c)) {
            addCollider(*c);
            continue;
        }
        c->world_ = &owner;
        e.children.emplace_back();
        e.children.back().collider = c;
        buildChildShape(e.children.back(), c->transform().lossyScale());
        c->entry_ = &e;
    }
    rebuildCompound(e);
    e.body()->setLinearVelocity(bt(rb.velocity_));
    e.body()->setAngularVelocity(bt(rb.angularVelocity_));
    jointsPending = true;
}

void PhysicsWorldImpl::removeRigidbody(Rigidbody& rb) {
    if (!rb.entry_) return;
    BodyEntry& e = *rb.entry_;
    rb.velocity_ = vec(e.body()->getLinearVelocity());
    rb.angularVelocity_ = vec(e.body()->getAngularVelocity());
    dropJointsOf(e);

    std::vector<Collider*> moved;
    for (auto& ch : e.children) {
        ch.collider->entry_ = nullptr;
        ch.collider->child_ = -1;
        moved.push_back(ch.collider);
    }
    e.children.clear();
    std::vector<BodyEntry*> followers;
    for (auto& f : bodies)
        if (f->attached == &rb) followers.push_back(f.get());
    for (BodyEntry* f : followers) {
        Collider* c = f->children[0].collider;
        c->entry_ = nullptr;
        moved.push_back(c);
        deleteEntry(*f);
    }
    rb.entry_ = nullptr;
    deleteEntry(e);

    // The colliders go to the next rigidbody up, or stand alone; those that
    // are leaving too (their object is being switched off) end their pairs.
    for (Collider* c : moved) {
        if (c->weak_from_this().expired())
            forgetPairsOf(*c, false);  // being freed along with this body
        else if (c->isActiveAndEnabled())
            addCollider(*c);
        else
            forgetPairsOf(*c);
    }
}

void PhysicsWorldImpl::setKinematic(Rigidbody& rb, bool kinematic) {
    rb.isKinematic = kinematic;
    if (!rb.entry_) return;
    BodyEntry& e = *rb.entry_;
    removeFromWorld(e);
    if (kinematic) {
        // From here on the transform leads; start from where the body is.
        const Transform& t = e.object->transform();
        placeBody(*e.body(), btTransform(bt(t.rotation()), bt(t.position())));
    } else {
        // Released: start with the velocity the animation gave it, measured
        // from the last step's move; the forces of earlier steps are gone.
        e.body()->clearForces();
    }
    applyRigidbodyFields(e);
    addToWorld(e);
    for (auto& f : bodies)
        if (f->attached == &rb) {
            f->kind = e.kind;
            readdToWorld(*f);
        }
}

}  // namespace engine::detail
