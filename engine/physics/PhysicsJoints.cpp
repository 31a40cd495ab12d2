// Joints: Bullet constraints between two rigid bodies, made once both are in
// the world, dropped when either leaves, made again when both are back.
#include <algorithm>

#include "engine/physics/PhysicsWorld_local.h"

namespace engine::detail {
namespace {

// A frame whose X axis (twist) or Z axis (hinge) is `axis`, right-handed.
btMatrix3x3 basisAlong(btVector3 axis, bool alongZ) {
    if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 p, q;
    btPlaneSpace1(axis, p, q);
    btVector3 r = axis.cross(p);
    if (alongZ)  // columns p, axis x p, axis
        return btMatrix3x3(p.x(), r.x(), axis.x(), p.y(), r.y(), axis.y(), p.z(), r.z(), axis.z());
    // columns axis, p, axis x p
    return btMatrix3x3(axis.x(), p.x(), r.x(), axis.y(), p.y(), r.y(), axis.z(), p.z(), r.z());
}

bool emptyRef(const Ref<Rigidbody>& r) {
    const auto& w = r.weak();
    return !w.owner_before(std::weak_ptr<Rigidbody>{}) && !std::weak_ptr<Rigidbody>{}.owner_before(w);
}

constexpr float rad(float degrees) {
    return degrees * kDeg2Rad;
}

}  // namespace

void PhysicsWorldImpl::addJoint(Joint& j) {
    if (j.entry_) return;
    j.world_ = &owner;
    joints.push_back(std::make_unique<JointEntry>());
    joints.back()->joint = &j;
    j.entry_ = joints.back().get();
    jointsPending = true;  // made at the next step or query, once its fields are set
}

void PhysicsWorldImpl::removeJoint(Joint& j) {
    if (!j.entry_) return;
    JointEntry* je = j.entry_;
    if (je->constraint) world.removeConstraint(je->constraint.get());
    j.entry_ = nullptr;
    std::erase_if(joints, [je](const std::unique_ptr<JointEntry>& p) { return p.get() == je; });
}

void PhysicsWorldImpl::dropJointsOf(BodyEntry& e) {
    for (auto& je : joints) {
        if (je->a != &e && je->b != &e) continue;
        if (je->constraint) world.removeConstraint(je->constraint.get());
        je->constraint.reset();
        je->a = je->b = nullptr;
        jointsPending = true;
    }
}

void PhysicsWorldImpl::makePendingJoints() {
    if (!jointsPending) return;
    jointsPending = false;
    for (auto& jp : joints) {
        JointEntry& je = *jp;
        if (je.constraint) continue;
        Joint& j = *je.joint;
        Rigidbody* ra = j.object().get<Rigidbody>();
        Rigidbody* rb = j.connectedBody.get();
        bool toWorld = emptyRef(j.connectedBody);
        // A destroyed connected body breaks the joint; it does not pin the limb in the air.
        if (!ra || !ra->entry_ || (!toWorld && (!rb || !rb->entry_)) || ra == rb) continue;

        btRigidBody& a = *ra->entry_->body();
        bool hinge = dynamic_cast<HingeJoint*>(&j) != nullptr;
        btTransform frameA(basisAlong(bt(j.axis), hinge), bt(j.anchor * j.transform().lossyScale()));
        btTransform pivot = a.getWorldTransform() * frameA;
        btRigidBody& b = toWorld ? btTypedConstraint::getFixedBody() : *rb->entry_->body();
        btTransform frameB = toWorld ? pivot : b.getWorldTransform().inverse() * pivot;

        if (hinge) {
            auto& h = static_cast<HingeJoint&>(j);
            auto c = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
            if (h.useLimits)
                c->setLimit(rad(std::min(h.minAngle, h.maxAngle)), rad(std::max(h.minAngle, h.maxAngle)));
            je.constraint = std::move(c);
        } else if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
            auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
            c->setLimit(rad(std::abs(cj->swingLimit1)), rad(std::abs(cj->swingLimit2)),
                        rad(std::abs(cj->twistLimit)));
            je.constraint = std::move(c);
        } else {
            continue;
        }
        je.a = ra->entry_;
        je.b = toWorld ? nullptr : rb->entry_;
        world.addConstraint(je.constraint.get(), true);  // the joined bodies never collide
    }
}

// A joint between two kinematic limbs (a living figure) has nothing to
// solve; it wakes when either end is released.
void PhysicsWorldImpl::updateJointStates() {
    for (auto& je : joints) {
        if (!je->constraint) continue;
        bool live = je->a->kind == BodyKind::Dynamic || (je->b && je->b->kind == BodyKind::Dynamic);
        if (je->constraint->isEnabled() != live) je->constraint->setEnabled(live);
    }
}

}  // namespace engine::detail
