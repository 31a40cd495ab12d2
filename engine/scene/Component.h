#pragma once
// A component: a piece of behaviour attached to a scene object. The engine
// calls it when it is created (awake), enabled and disabled, once when it
// starts, and - only when it asks for them in `ticks()` - every frame, every
// physics step and after every frame's updates, plus on collisions and
// triggers. See Scene.h for the order of one frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Members.h"
#include "engine/time/Sequence.h"

namespace engine {

class Object;
class Scene;
class Transform;
class Collider;

struct Collision {
    Object* other = nullptr;       // the object of the other collider
    Collider* collider = nullptr;  // the other collider
    Collider* self = nullptr;      // our own collider that was touched
    Vec3 point{0};                 // world contact point
    Vec3 normal{0};
    Vec3 relativeVelocity{0};
};

class Component : public std::enable_shared_from_this<Component> {
public:
    enum Tick : unsigned { kNone = 0, kUpdate = 1, kPhysicsStep = 2, kLateUpdate = 4 };

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::string_view className() const = 0;
    // Which per-frame calls this component wants (a mask of Tick).
    virtual unsigned ticks() const { return kNone; }

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // --- lifecycle, overridden by components ----------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // Fields and operations by name (see Members.h).
    virtual void reflect(Members&) {}
    const Members& members();

    // --- timed sequences -------------------------------------------------------
    // Keeps a sequence that was made (and has run to its first wait). A
    // finished one is dropped at once; on an inactive object it is not kept.
    void startSequence(std::string name, Sequence seq);
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;
    int runningSequenceCount() const;
    // Resumes what is due (called by the scene).
    void resumeDueSequences(bool inPhysicsStep);

private:
    friend class Object;
    friend class Scene;
    struct Running {
        std::string name;
        Sequence::Handle handle;
        bool resuming = false;
        bool stopRequested = false;
    };
    void dropFinishedSequences();

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool inSeqOwners_ = false;
    std::vector<Running> sequences_;
    std::unique_ptr<Members> members_;
};

}  // namespace engine

// Declares a component's class name for lookups by name.
#define SNIPER_COMPONENT(Cls)                            \
public:                                                  \
    static constexpr std::string_view kClassName = #Cls; \
    std::string_view className() const override {        \
        return kClassName;                               \
    }
