#pragma once
// A scene: the objects of one screen or level, their components, and the
// services (physics, navigation, animation, audio) that live with it.
//
// Order of one frame (run by the Runtime over every live scene):
//   input -> starts of components not yet started -> physics steps due
//   (each: every component's physics step, then the services' simulation,
//   then collision and trigger calls, then sequences waiting for the step)
//   -> every frame -> sequences due -> animation (and its events)
//   -> after-frame -> render -> end of frame (destruction, scene switch).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;

// A service that lives with a scene, e.g. the physics world. Created on first use.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's physics step: simulate and report contacts.
    virtual void physicsStep(float dt) { (void)dt; }
    // After the frame's sequences: animation and its events (`dt` scaled, `realDt` real).
    virtual void animate(float dt, float realDt) {
        (void)dt;
        (void)realDt;
    }
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // True while the scene is being taken down: components are saying goodbye
    // and services should not call them back.
    bool tearingDown() const { return tearingDown_; }

    // --- objects ---------------------------------------------------------------
    Object& create(std::string name, Object* parent = nullptr);
    // Copies the named template (see Templates.h); fully built before it returns.
    Object& instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    // Removes the object and everything below it at the end of the frame, or
    // `delaySeconds` of scaled time later (the earliest request wins).
    void destroy(Object* obj, float delaySeconds = 0);
    void destroy(Component* c);

    // Active objects only, like a player would see them.
    Object* find(std::string_view name) const;
    Object* findIncludingInactive(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
                if (auto c = o->get<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
                for (auto* c : o->getAll<T>()) out.push_back(c);
        return out;
    }
    Component* findComponentByClass(std::string_view className, bool includeInactive = false) const;
    std::vector<Component*> findComponentsByClass(std::string_view className,
                                                  bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }

    // --- services ----------------------------------------------------------------
    template <class S>
    S& system() {
        for (auto& [type, sys] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S&>(*sys);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systems_.emplace_back(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    template <class S>
    S* findSystem() const {
        for (auto& [type, sys] : systems_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(sys.get());
        return nullptr;
    }

    // --- building -----------------------------------------------------------------
    // While a builder runs, new components wait to be woken until it ends, so
    // that references wired by the builder are in place in `awake`.
    void beginBuild() { building_++; }
    void endBuild();

    // --- the frame (called by the Runtime) ----------------------------------------------
    void runStarts();
    void runPhysicsStepComponents();
    void runPhysicsStepSystems(float dt);
    void resumePhysicsStepSequences();
    void runUpdate();
    void resumeSequences();
    void runAnimation(float dt, float realDt);
    void runLateUpdate();
    void endOfFrame();

    // Moves a root object and everything below it into another scene (the
    // scene that survives loads).
    void moveObjectTo(Object& root, Scene& other);

private:
    friend class Object;
    friend class Component;
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void wake(Component* c);
    void noteSequenceOwner(Component* c);
    void markDestroyed(Object& o);
    void destroyNow(Object& o);
    void compactLists();

    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updaters_;
    std::vector<Component*> physicsSteppers_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> seqOwners_;
    std::vector<Component*> toWake_;
    std::vector<Object*> toDestroy_;
    struct Timed {
        Ref<Object> obj;
        double at;
    };
    std::vector<Timed> timedDestroy_;
    int building_ = 0;
    bool listsDirty_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
