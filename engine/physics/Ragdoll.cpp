// Ragdolls: the rigid bodies of one figure, switched between following the
// animation (kinematic) and falling freely.
#include <limits>

#include "engine/physics/PhysicsWorld_local.h"

namespace engine {
namespace {

// Distance from a point to a box (0 inside).
float distanceTo(const Bounds& b, const Vec3& p) {
    return glm::length(p - glm::clamp(p, b.min, b.max));
}

}  // namespace

std::vector<Rigidbody*> Ragdoll::bodies() const {
    return object().getAllInChildren<Rigidbody>(true);
}

void Ragdoll::setKinematic(bool kinematic) {
    released_ = !kinematic;
    switched_ = true;
    for (Rigidbody* rb : bodies()) {
        rb->setKinematic(kinematic);
        if (!kinematic) rb->wakeUp();
    }
}

Rigidbody* Ragdoll::nearestBody(const Vec3& p) const {
    Rigidbody* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Rigidbody* rb : bodies()) {
        float d = glm::length(p - rb->transform().position());
        // A limb's colliders tell better than its origin where it is.
        for (Collider* c : rb->object().getAll<Collider>()) d = std::min(d, distanceTo(c->worldBounds(), p));
        if (d < bestDistance) {
            bestDistance = d;
            best = rb;
        }
    }
    return best;
}

void Ragdoll::addImpulse(const Vec3& worldPoint, const Vec3& impulse) {
    if (Rigidbody* rb = nearestBody(worldPoint))
        rb->addForceAtPosition(impulse, worldPoint, ForceMode::Impulse);
}

void Ragdoll::awake() {
    if (kinematicOnAwake) setKinematic(true);
}

void Ragdoll::onEnable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->impl_->refreshRagdoll(*this);
}

void Ragdoll::onDisable() {
    if (auto* w = scene().findSystem<PhysicsWorld>()) w->impl_->refreshRagdoll(*this);
}

}  // namespace engine
