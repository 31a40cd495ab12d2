// Rigid bodies: the component side. Velocities and forces go straight to
// the Bullet body while it is in the world.
#include "engine/physics/PhysicsWorld_local.h"

namespace engine {

using detail::bt;
using detail::vec;

namespace {

// Null means the request is dropped: the body is out of the world, kinematic, or its entry is of
// another kind. The setters, forces and wakeUp all go through this test.
btRigidBody* dynamicBody(const Rigidbody& rb, detail::BodyEntry* e) {
    if (!e || rb.isKinematic || e->kind != detail::BodyKind::Dynamic) return nullptr;
    return e->body();
}

// Mass a force needs for the given mode (1 where mass is ignored).
float massFactor(const btRigidBody& b, ForceMode mode) {
    if (mode != ForceMode::VelocityChange && mode != ForceMode::Acceleration) return 1;
    // An inverse mass of 0 is Bullet's mark for a body that cannot be moved, so the force becomes
    // 0 instead of dividing by zero. With mass 2, a VelocityChange of 3 becomes an impulse of 6,
    // which Bullet turns back into 3.
    return b.getInvMass() > 0 ? 1.f / b.getInvMass() : 0.f;
}

// True for modes that change the velocity during the call; the others add to the force Bullet
// applies in its next step.
bool atOnce(ForceMode mode) {
    return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (entry_ && world_) world_->impl_->removeRigidbody(*this);
}

void Rigidbody::onEnable() {
    scene().system<PhysicsWorld>().impl_->addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (!world_) return;
    world_->impl_->removeRigidbody(*this);
    // Runs after the removal, so exits that the removal leaves pending go out before this returns.
    world_->impl_->deliverPendingExits();
}

void Rigidbody::onDestroy() {
    if (!world_) return;
    world_->impl_->removeRigidbody(*this);
    world_->impl_->deliverPendingExits();
}

// While an entry exists Bullet's value wins, even for a kinematic body; velocity_ answers only
// outside the world.
Vec3 Rigidbody::velocity() const {
    return entry_ ? vec(entry_->body()->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (btRigidBody* b = dynamicBody(*this, entry_)) {
        b->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, and a new velocity alone would not wake it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? vec(entry_->body()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* b = dynamicBody(*this, entry_)) {
        b->setAngularVelocity(bt(w));
        b->activate(true);
    }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = dynamicBody(*this, entry_);
    // Nothing is queued: a force given to a kinematic or absent body is lost.
    if (!b) return;
    btVector3 f = bt(force) * massFactor(*b, mode);
    if (atOnce(mode))
        b->applyCentralImpulse(f);
    else
        b->applyCentralForce(f);
    b->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = dynamicBody(*this, entry_);
    if (!b) return;
    btVector3 t = bt(torque);
    if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) {
        // An angular acceleration or velocity change: times the inertia in world axes.
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        // A tensor with a zero axis has no inverse, so the torque is dropped and the body is not
        // woken.
        if (std::abs(inv.determinant()) < 1e-12f) return;
        t = inv.inverse() * t;
    }
    if (atOnce(mode))
        b->applyTorqueImpulse(t);
    else
        b->applyTorque(t);
    b->activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
    btRigidBody* b = dynamicBody(*this, entry_);
    if (!b) return;
    btVector3 f = bt(force) * massFactor(*b, mode);
    // Bullet wants the offset from the centre of mass in world axes, not the world point; an
    // offset of zero gives no spin.
    btVector3 rel = bt(worldPosition) - b->getCenterOfMassPosition();
    if (atOnce(mode))
        b->applyImpulse(f, rel);
    else
        b->applyForce(f, rel);
    b->activate(true);
}

void Rigidbody::setKinematic(bool kinematic) {
    // In the world the switch has to go through PhysicsWorld, which holds the Bullet body; outside
    // it the flag is enough.
    if (entry_ && world_)
        world_->impl_->setKinematic(*this, kinematic);
    else
        isKinematic = kinematic;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = dynamicBody(*this, entry_)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = dynamicBody(*this, entry_);
    // A body that is kinematic or out of the world reports false, not asleep.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::reflect(Members& m) {
    m.field("mass", mass);
    m.field("drag", drag);
    m.field("angularDrag", angularDrag);
    m.field("maxAngularVelocity", maxAngularVelocity);
    m.field("isKinematic", isKinematic);
    m.field("useGravity", useGravity);
}

}  // namespace engine
