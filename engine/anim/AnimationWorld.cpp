/*
 * Steps the registered Animation and Animator players of one scene, once per animate() call. A
 * player belongs to one world at a time, recorded in its world_ pointer, which add and remove keep
 * in step with the lists. Removal only nulls the list entry and sets dirty_; compact erases the
 * nulls after both lists have run.
 */
#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/scene/Object.h"

namespace engine {

void AnimationWorld::add(Animation& a) {
    if (a.world_ == this) return;
    if (a.world_) a.world_->remove(a);
    a.world_ = this;
    animations_.push_back(&a);
}

void AnimationWorld::remove(Animation& a) {
    if (a.world_ != this) return;
    a.world_ = nullptr;
    // Nulling instead of erasing keeps the indexes of a running runAll loop valid; erasing here
    // would make that loop skip a player.
    std::replace(animations_.begin(), animations_.end(), &a, static_cast<Animation*>(nullptr));
    dirty_ = true;
}

void AnimationWorld::add(Animator& a) {
    if (a.world_ == this) return;
    if (a.world_) a.world_->remove(a);
    a.world_ = this;
    animators_.push_back(&a);
}

void AnimationWorld::remove(Animator& a) {
    if (a.world_ != this) return;
    a.world_ = nullptr;
    std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
    dirty_ = true;
}

int AnimationWorld::playerCount() const {
    auto live = [](auto* p) { return p != nullptr; };
    return static_cast<int>(std::count_if(animations_.begin(), animations_.end(), live) +
                            std::count_if(animators_.begin(), animators_.end(), live));
}

template <class T>
void AnimationWorld::runAll(std::vector<T*>& list, float dt, float realDt) {
    // Index loop over the players there at the start: events may enable or
    // disable players (which null their entry) while the frame runs.
    const size_t n = list.size();
    // A player appended to this list during the loop lands at n or beyond, so it waits for the
    // next frame.
    for (size_t i = 0; i < n; ++i) {
        T* p = list[i];
        if (!p) continue;
        if (&p->scene() != &scene_) {  // its object moved to another scene
            // The other world's add calls remove on this one, which nulls the entry here.
            p->scene().template system<AnimationWorld>().add(*p);
            continue;
        }
        if (!p->isActiveAndEnabled()) continue;
        if constexpr (std::is_same_v<T, Animator>)
            p->advance(p->updateMode == Animator::UpdateMode::UnscaledTime ? realDt : dt);
        else
            p->advance(dt);
    }
}

void AnimationWorld::animate(float dt, float realDt) {
    runAll(animations_, dt, realDt);
    runAll(animators_, dt, realDt);
    compact();
}

void AnimationWorld::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase(animations_, nullptr);
    std::erase(animators_, nullptr);
}

}  // namespace engine
