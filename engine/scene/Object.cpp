/*
 * Keeps the transform tree and the active state of scene objects. Local position, rotation and
 * scale are what is stored; world values are worked out through the parents, and the world setters
 * convert back into the parent's space. Setters move on one counter shared by all transforms,
 * which outdates the cached matrices. Activation flows down the same tree: a change of active flag
 * or parent ends in refreshHierarchyActive, which wakes, enables or disables components and then
 * visits the children.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Every change to any transform moves the epoch on; cached world matrices
// from an older epoch are recomputed. Cheap, and right while nothing moves
// (the physics sync and the renderer read many transforms in a row).
uint64_t gTransformEpoch = 1;
}  // namespace

void Transform::changed() {
    gTransformEpoch++;
}
uint64_t Transform::changeCount() {
    return gTransformEpoch;
}

// An empty path gives this transform. For "a/b" the loop finds child a, then b below it. Among
// equal names the first child is taken with no backtracking, so if only a second a has a b, the
// result is null.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : t->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Counts the transform itself as its own child, which lets setParent refuse both itself and its
// descendants as the new parent.
bool Transform::isChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || (p && p->isChildOf(this))) return;
    // World values must be read before relinking, since afterwards they would go through the new
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    changed();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 gives 3 locally; where the parent scale is
        // zero the world value is kept, to avoid dividing by zero. No changed call is needed here:
        // setRotation just made one and nothing has cached this matrix since.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    owner_->refreshHierarchyActive();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    changed();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    changed();
}

const Mat4& Transform::localToWorld() const {
    if (worldEpoch_ == gTransformEpoch) return world_;
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    // The parent refreshes its own cache on the way, so siblings read in the same epoch reuse it.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldEpoch_ = gTransformEpoch;
    return world_;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p;
    changed();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    changed();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1));
}
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * Vec4(p, 1));
}

void Transform::translate(const Vec3& d, bool inWorld) {
    setPosition(position() + (inWorld ? d : rotation() * d));
}

void Transform::rotate(const Vec3& e, bool inWorld) {
    Quat q = quatFromEuler(e);
    if (inWorld)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    // Turning 180 degrees about Y around (1,0,0) takes a position of (2,0,0) to (0,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

// --- Object -----------------------------------------------------------------

Object::Object(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

Object::~Object() = default;

void Object::attach(std::shared_ptr<Component> c) {
    // The owner must be set first: registering and waking run component code that may call
    // object().
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
    if (activeInHierarchy_ && !destroyed_) scene_->wake(raw);
}

void Object::setActive(bool a) {
    if (activeSelf_ == a) return;
    activeSelf_ = a;
    refreshHierarchyActive();
}

void Object::refreshHierarchyActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->object().activeInHierarchy_);
    // Children look no higher than their parent's flag, so when it is unchanged the whole subtree
    // can be left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components during the loop, so it goes by index and reads the size anew.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_)
                scene_->wake(c);
            else if (c->enabled_)
                c->onEnable();
        } else {
            if (c->awoken_ && c->enabled_) c->onDisable();
            c->stopAllSequences();
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->object().refreshHierarchyActive();
}

Component* Object::getByClass(std::string_view cls) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->className() == cls) return c.get();
    return nullptr;
}

Object* Object::child(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

}  // namespace engine
