/*
 * Owns the objects of a scene and takes their components through creation, the phases of a frame
 * and destruction. Attached components join lists according to the calls they ask for; waking
 * queues them for runStarts, and the update phases pass over those not yet started. Destroying an
 * object only marks it: endOfFrame runs its last hooks and then compacts the lists, which drops
 * the scene's hold on it. A component that leaves a list leaves a null in its slot, and a dirty
 * flag asks for the clean-up later.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Components say goodbye while every object and service still exists;
    // then the objects go, then the services they were registered with.
    tearingDown_ = true;
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            if (c->isActiveAndEnabled()) c->onDisable();
            c->stopAllSequences();
            c->onDestroy();
            c->destroyed_ = true;
        }
    objects_.clear();
    systems_.clear();
}

// Objects are held by shared_ptr, so the reference stays good when the vector grows. The parent is
// set with local values kept, which leaves the new object at the parent's origin.
Object& Scene::create(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(*this, std::move(name));
    Object& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) ref.transform().setParent(&parent->transform(), false);
    return ref;
}

Object& Scene::instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    const TemplateBuilder* t = findTemplate(templateName);
    // Holds back awake until endBuild, so components first wake with the template built and
    // placed.
    beginBuild();
    Object* made;
    if (t) {
        made = &(*t)(*this);
    } else {
        logError("no template named \"" + std::string(templateName) + "\"; an empty object stands in");
        made = &create(std::string(templateName));
    }
    if (parent) made->transform().setParent(&parent->transform(), false);
    // Set after the parent, because these take world values and convert them through it.
    made->transform().setPosition(position);
    made->transform().setRotation(rotation);
    endBuild();
    return *made;
}

void Scene::endBuild() {
    if (--building_ > 0) return;
    building_ = 0;
    // Taken out first because awake may start another build, which fills toWake_ again while this
    // batch is still being walked.
    auto batch = std::move(toWake_);
    toWake_.clear();
    for (Component* c : batch)
        if (!c->destroyed_ && !c->awoken_ && c->object().activeInHierarchy()) wake(c);
}

void Scene::wake(Component* c) {
    if (building_ > 0) {
        // A component can get here more than once in a build, for example when its object is
        // switched off and on again, so duplicates are dropped.
        if (std::find(toWake_.begin(), toWake_.end(), c) == toWake_.end()) toWake_.push_back(c);
        return;
    }
    if (c->awoken_ || c->destroyed_) return;
    // Set before the call, so that awake is not entered a second time if it toggles its own
    // object.
    c->awoken_ = true;
    c->awake();
    pendingStart_.push_back(c);
    if (c->enabled_ && c->object().activeInHierarchy() && !c->destroyed_) c->onEnable();
}

void Scene::registerComponent(Component* c) {
    // The mask is read when the component joins the scene; 5 (kUpdate and kLateUpdate) puts it in
    // two lists. A later change goes unnoticed until it is registered again.
    unsigned t = c->ticks();
    if (t & Component::kUpdate) updaters_.push_back(c);
    if (t & Component::kPhysicsStep) physicsSteppers_.push_back(c);
    if (t & Component::kLateUpdate) lateUpdaters_.push_back(c);
}

void Scene::unregisterComponent(Component* c) {
    // A null keeps the positions of the others, so a loop by index that is under way skips nobody.
    for (auto* list : {&pendingStart_, &updaters_, &physicsSteppers_, &lateUpdaters_, &seqOwners_, &toWake_})
        std::replace(list->begin(), list->end(), c, static_cast<Component*>(nullptr));
    c->inSeqOwners_ = false;
    listsDirty_ = true;
}

void Scene::noteSequenceOwner(Component* c) {
    // The flag keeps a component in the list once, so one pass does not resume it twice.
    if (c->inSeqOwners_) return;
    c->inSeqOwners_ = true;
    seqOwners_.push_back(c);
}

void Scene::destroy(Object* o, float delay) {
    if (!o || o->destroyed_) return;
    if (delay > 0) {
        // The Ref lets the object die earlier by other means. At time 10 with a delay of 3 it
        // falls due in the first endOfFrame at 13 or later.
        timedDestroy_.push_back({Ref<Object>(o), Time::time() + delay});
        return;
    }
    markDestroyed(*o);
}

// Unlike an object, a component gets its last hooks at once, within this call.
void Scene::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->isActiveAndEnabled()) c->onDisable();
    c->stopAllSequences();
    c->onDestroy();
    c->destroyed_ = true;
    unregisterComponent(c);
    // The object keeps the component alive until the end of the frame.
}

void Scene::markDestroyed(Object& o) {
    if (o.destroyed_) return;
    toDestroy_.push_back(&o);
    o.destroyed_ = true;
    for (auto* ch : o.transform().children()) markDestroyed(ch->object());
}

void Scene::destroyNow(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (c->awoken_ && c->enabled_ && o.activeInHierarchy_) c->onDisable();
        c->stopAllSequences();
        c->onDestroy();
        c->destroyed_ = true;
        unregisterComponent(c);
    }
    o.transform().setParent(nullptr, true);
}

Object* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

Object* Scene::findIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

Component* Scene::findComponentByClass(std::string_view cls, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
            if (auto c = o->getByClass(cls)) return c;
    return nullptr;
}

std::vector<Component*> Scene::findComponentsByClass(std::string_view cls, bool includeInactive) const {
    std::vector<Component*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
            for (auto& c : o->components_)
                if (!c->destroyed_ && c->className() == cls) out.push_back(c.get());
    return out;
}

// --- the frame -------------------------------------------------------------------

void Scene::runStarts() {
    // Fixed up front: components that wake during a start call are queued behind this point and
    // wait for the next run.
    size_t n = pendingStart_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->destroyed_ || c->started_) {
            pendingStart_[i] = nullptr;
            continue;
        }
        // An inactive or disabled component keeps its place in the queue and gets its start once
        // it is active.
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        pendingStart_[i] = nullptr;
        c->start();
    }
    std::erase(pendingStart_, nullptr);
}

namespace {
template <class F>
void each(std::vector<Component*>& list, F call) {
    // Index loop: components created meanwhile are appended and skipped
    // until they have started.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started() && c->isActiveAndEnabled()) call(c);
    }
}
}  // namespace

void Scene::runPhysicsStepComponents() {
    each(physicsSteppers_, [](Component* c) { c->fixedUpdate(); });
}

void Scene::runPhysicsStepSystems(float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->physicsStep(dt);
}

void Scene::resumePhysicsStepSequences() {
    for (size_t i = 0; i < seqOwners_.size(); ++i)
        if (Component* c = seqOwners_[i]; c && !c->destroyed_) c->resumeDueSequences(true);
}

void Scene::runUpdate() {
    each(updaters_, [](Component* c) { c->update(); });
}

void Scene::resumeSequences() {
    for (size_t i = 0; i < seqOwners_.size(); ++i)
        if (Component* c = seqOwners_[i]; c && !c->destroyed_) c->resumeDueSequences(false);
}

void Scene::runAnimation(float dt, float realDt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->animate(dt, realDt);
}

void Scene::runLateUpdate() {
    each(lateUpdaters_, [](Component* c) { c->lateUpdate(); });
}

void Scene::endOfFrame() {
    if (!timedDestroy_.empty()) {
        double now = Time::time();
        // Entries still waiting go to the front; due ones and those whose object is gone go to the
        // back and are removed together. With now at 13, an entry at 13 fires and one at 14 stays.
        auto due = std::stable_partition(timedDestroy_.begin(), timedDestroy_.end(),
                                         [now](const Timed& t) { return t.obj && t.at > now; });
        std::vector<Timed> fire(due, timedDestroy_.end());
        timedDestroy_.erase(due, timedDestroy_.end());
        for (auto& t : fire)
            if (Object* o = t.obj.get()) markDestroyed(*o);
    }
    // onDestroy may destroy more; keep going until nothing is left.
    while (!toDestroy_.empty()) {
        // Moved out so that objects marked by hooks during this pass form the next batch instead
        // of growing the list being walked.
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        for (Object* o : batch) destroyNow(*o);
        listsDirty_ = true;
    }
    compactLists();
}

void Scene::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (auto* list : {&pendingStart_, &updaters_, &physicsSteppers_, &lateUpdaters_, &seqOwners_})
        std::erase(*list, nullptr);
    // Dropping the last owner frees the memory, so in endOfFrame this comes after the hooks run by
    // destroyNow.
    std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
    for (auto& o : objects_)
        std::erase_if(o->components_, [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
}

void Scene::moveObjectTo(Object& root, Scene& other) {
    if (&other == this) return;
    root.transform().setParent(nullptr, true);
    std::vector<Object*> subtree;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto* ch : o->transform().children()) stack.push_back(&ch->object());
    }
    for (Object* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [o](const std::shared_ptr<Object>& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Copied before the erase, so the object keeps an owner throughout.
        other.objects_.push_back(*it);
        objects_.erase(it);
        o->scene_ = &other;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            // This also clears inSeqOwners_; otherwise noteSequenceOwner would take the component
            // as already listed and its sequences would stop resuming.
            unregisterComponent(c.get());
            other.registerComponent(c.get());
            // Unregistering took it out of the old start queue, so the start it is still owed
            // passes to the new scene.
            if (c->awoken_ && !c->started_) other.pendingStart_.push_back(c.get());
            if (!c->sequences_.empty()) other.noteSequenceOwner(c.get());
        }
    }
    compactLists();
}

}  // namespace engine
