// Colliders: the component side. Entering and leaving the world follows the
// component's enabled state and its object's activity.
#include <algorithm>

#include "engine/physics/PhysicsWorld_local.h"

namespace engine {
namespace {

// Needs at least one point: the box starts from the first, so the origin isn't drawn in by
// mistake.
Bounds boundsOfPoints(const Vec3* points, size_t n) {
    Bounds b{points[0], points[0]};
    for (size_t i = 1; i < n; ++i) {
        b.min = glm::min(b.min, points[i]);
        b.max = glm::max(b.max, points[i]);
    }
    return b;
}

Vec3 axisVector(int axis) {
    Vec3 v(0);
    v[std::clamp(axis, 0, 2)] = 1;
    return v;
}

}  // namespace

Collider::~Collider() {
    // The derived collider is already destroyed here, so kind() must not be called on it any more.
    if ((entry_ || pending_) && world_) world_->impl_->removeCollider(*this, false);
}

void Collider::onEnable() {
    scene().system<PhysicsWorld>().impl_->queueCollider(*this);
}

void Collider::onDisable() {
    if (!world_) return;
    world_->impl_->removeCollider(*this, true);
    // Comes after the removal, so the exits it causes are handed out now instead of waiting for a
    // step.
    world_->impl_->deliverPendingExits();
}

void Collider::onDestroy() {
    if (!world_) return;
    world_->impl_->removeCollider(*this, true);
    world_->impl_->deliverPendingExits();
}

void Collider::refresh() {
    // A collider still waiting to join has no entry_ and nothing to refresh.
    if (entry_ && world_) world_->impl_->refreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (entry_) return entry_->owner();
    // Outside the world: the rigidbody it would join.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* rb : t->object().getAll<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::worldBounds() const {
    const Transform& t = transform();
    // Mirrored objects have negative scale; the radii and lengths below need its size only.
    Vec3 scale = glm::abs(t.lossyScale());
    switch (kind()) {
        case Kind::Box: {
            Vec3 half = glm::abs(static_cast<const BoxCollider&>(*this).size) * 0.5f;
            Vec3 corners[8];
            // Bits 0, 1 and 2 of i pick the sign of x, y and z, so i = 5 is (+, -, +). All eight
            // corners count, as rotation can make any of them the outermost.
            for (int i = 0; i < 8; ++i)
                corners[i] =
                    t.transformPoint(center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                   i & 4 ? half.z : -half.z));
            return boundsOfPoints(corners, 8);
        }
        case Kind::Sphere: {
            Vec3 c = t.transformPoint(center);
            float r = std::abs(static_cast<const SphereCollider&>(*this).radius) *
                      std::max({scale.x, scale.y, scale.z});
            return {c - Vec3(r), c + Vec3(r)};
        }
        case Kind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(*this);
            int axis = std::clamp(cap.direction, 0, 2);
            // The radius takes the larger scale of the two axes across the capsule: for direction
            // 1 (Y) those are Z and X.
            float r = std::abs(cap.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give
            // 0.5. A height below the diameter gives 0, a plain sphere.
            float halfSegment = std::max(std::abs(cap.height) * scale[axis] * 0.5f - r, 0.f);
            Vec3 c = t.transformPoint(center);
            // Rotation only, since halfSegment already includes the scale.
            Vec3 d = t.rotation() * axisVector(axis) * halfSegment;
            Vec3 ends[2] = {c - d, c + d};
            Bounds b = boundsOfPoints(ends, 2);
            return {b.min - Vec3(r), b.max + Vec3(r)};
        }
        case Kind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(*this);
            // Without vertices there is no first point for boundsOfPoints to read, so the box
            // shrinks to the object's position.
            if (m.vertices.empty()) return {t.position(), t.position()};
            std::vector<Vec3> points;
            points.reserve(m.vertices.size());
            for (const Vec3& v : m.vertices) points.push_back(t.transformPoint(v));
            return boundsOfPoints(points.data(), points.size());
        }
    }
    return {t.position(), t.position()};
}

void BoxCollider::reflect(Members& m) {
    m.field("isTrigger", isTrigger);
    m.field("center", center);
    m.field("size", size);
}

void SphereCollider::reflect(Members& m) {
    m.field("isTrigger", isTrigger);
    m.field("center", center);
    m.field("radius", radius);
}

void CapsuleCollider::reflect(Members& m) {
    m.field("isTrigger", isTrigger);
    m.field("center", center);
    m.field("radius", radius);
    m.field("height", height);
    m.field("direction", direction);
}

}  // namespace engine
