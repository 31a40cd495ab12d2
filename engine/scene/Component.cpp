/*
 * Keeps a component's enabled state and runs its named sequences, coroutines whose handles the
 * entries of sequences_ own. Starting adds an entry, resumeDueSequences steps the due ones, and
 * stopping destroys a waiting coroutine at once but only flags one that is being resumed. An entry
 * with an empty handle may linger until dropFinishedSequences erases it, so queries test the
 * handle and the stop flag.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() {
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
}

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // The new flag is stored even when no callback runs.
    if (!awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (e)
        onEnable();
    else
        onDisable();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && object_->activeInHierarchy();
}

const Members& Component::members() {
    if (!members_) {
        members_ = std::make_unique<Members>();
        reflect(*members_);
    }
    return *members_;
}

void Component::startSequence(std::string name, Sequence seq) {
    if (seq.done()) return;  // ran to its end without waiting
    if (destroyed_ || !object_->activeInHierarchy()) return;
    // release() hands over the handle, which this class must now destroy. Names may repeat;
    // stopSequence stops every match.
    sequences_.push_back({std::move(name), seq.release()});
    object_->scene().noteSequenceOwner(this);
}

void Component::stopSequence(std::string_view name) {
    for (auto& r : sequences_) {
        if (r.name != name || r.stopRequested) continue;
        r.stopRequested = true;
        // Destroying a coroutine that is not suspended is undefined, so one that stops itself is
        // destroyed by resumeDueSequences once it suspends.
        if (!r.resuming && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Component::stopAllSequences() {
    for (auto& r : sequences_) {
        r.stopRequested = true;
        if (!r.resuming && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

bool Component::isSequenceRunning(std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const Running& r) { return r.name == name && r.handle && !r.stopRequested; });
}

int Component::runningSequenceCount() const {
    return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                          [](const Running& r) { return r.handle && !r.stopRequested; }));
}

void Component::resumeDueSequences(bool inPhysicsStep) {
    bool anyResumed = false;
    // Indexed because resumed code may call startSequence, and the push_back can reallocate the
    // vector; entries added meanwhile are visited in this same pass.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].stopRequested || sequences_[i].resuming || !sequences_[i].handle) continue;
        Sequence::Handle h = sequences_[i].handle;
        if (!Sequence::isDue(h.promise(), inPhysicsStep)) continue;
        sequences_[i].resuming = true;
        anyResumed = true;
        Sequence::resume(h);
        // Entries are never erased while one of them is resuming, so i still names ours.
        Running& r = sequences_[i];
        r.resuming = false;
        if (r.stopRequested || h.promise().finished) {
            h.destroy();
            r.handle = {};
        }
    }
    if (anyResumed) dropFinishedSequences();
}

void Component::dropFinishedSequences() {
    // Guards nested calls: erasing entry 0 while an outer loop resumes entry 1 would shift that
    // entry to 0.
    if (std::any_of(sequences_.begin(), sequences_.end(), [](const Running& r) { return r.resuming; }))
        return;
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

}  // namespace engine
