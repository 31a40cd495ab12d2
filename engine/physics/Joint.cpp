// Joints: the component side.
#include "engine/physics/PhysicsWorld_local.h"

namespace engine {

Joint::~Joint() {
    if (entry_ && world_) world_->impl_->removeJoint(*this);
}

bool Joint::inWorld() const {
    // Being registered isn't enough: a joint waiting for one of its bodies has an entry_ whose
    // constraint is still null, and this returns false.
    return entry_ && entry_->constraint;
}

void Joint::onEnable() {
    scene().system<PhysicsWorld>().impl_->addJoint(*this);
}

void Joint::onDisable() {
    if (world_) world_->impl_->removeJoint(*this);
}

void Joint::onDestroy() {
    if (world_) world_->impl_->removeJoint(*this);
}

}  // namespace engine
