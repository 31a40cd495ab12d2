/*
 * Declares the object that carries components and the transform that places it in a tree. A
 * Transform sits inside its Object and links to other transforms by raw pointer, while the Object
 * holds its components by shared_ptr. Component lookups go through the object's own list or walk
 * the transform tree, and they skip components already destroyed. Adding a component ties it to
 * the object and its scene, and may wake it at once.
 */
#pragma once
// Scene objects and their transforms.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Object;

// Position, rotation and scale relative to the parent.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names "a/b/c"; null when there is none.
    Transform* find(std::string_view path) const;
    // With worldPositionStays the local values are recomputed so that the object keeps its place;
    // without it they are kept and the object moves with the new parent. A parent that is this
    // transform or lies below it is ignored.
    void setParent(Transform* parent, bool worldPositionStays = true);
    bool isChildOf(const Transform* t) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    // Worked out from the quaternion, so the angles may differ from those that were set while
    // describing the same rotation.
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(quatFromEuler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(quatFromEuler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // The reference is to the cache, whose contents are overwritten by a later call after
    // something moved; copy the matrix to keep it.
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // Moves by `delta`, in the object's own axes unless `inWorld`.
    void translate(const Vec3& delta, bool inWorld = false);
    // Turns by Euler angles, about the object's own axes unless `inWorld`.
    void rotate(const Vec3& eulerDegrees, bool inWorld = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // Moves on whenever any transform anywhere changes (position, rotation,
    // scale or parent). Services that mirror transforms (the physics world)
    // compare it to skip their sync while nothing moved.
    static uint64_t changeCount();

private:
    friend class Object;
    static void changed();

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    // Zero matches no epoch, as the counter starts at 1, so the first read computes the matrix.
    mutable uint64_t worldEpoch_ = 0;
};

// Ref relies on shared_from_this, so an object must be owned by a shared_ptr, as Scene::create
// arranges.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Turns true as soon as the object is marked for destruction, while its memory and components
    // remain until the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        // The constructor runs before the component has an owner, so object() must not be used
        // there. On an active object outside a build, awake has already run when add returns, so
        // fields set afterwards come too late for it.
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // First T on this object or below it (depth first).
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree, since everything below it is inactive too.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto t = get<T>()) return t;
        for (auto* ch : transform_.children())
            if (auto t = ch->object().template getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // First T on this object or above it.
    template <class T>
    T* getInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto c = t->object().template get<T>()) return c;
        return nullptr;
    }
    // Compares the exact class name, unlike get, which also finds derived types.
    Component* getByClass(std::string_view className) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Child object by name or path, or null.
    Object* child(std::string_view path) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void attach(std::shared_ptr<Component> c);
    void refreshHierarchyActive();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto* ch : transform_.children())
            ch->object().template collectInChildren<T>(out, includeInactive);
    }

    // Not fixed for life: Scene::moveObjectTo points it at the new scene.
    Scene* scene_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    // True when this object and all its ancestors are active; refreshHierarchyActive keeps it in
    // step with activeSelf_.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
