/*
 * Turns clip tracks into a figure's joint transforms, and finds and delivers the events a playhead
 * crosses. Binding a clip maps its tracks to entries in one joint list shared by every clip, so
 * clips that name the same path blend into the same accumulators. Each frame those accumulators
 * are cleared, filled by weighted clip and held poses, and then written out in one pass. The event
 * functions keep no state: one gathers the crossed events in time order, another calls the
 * matching operations on an object's components.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

// Weights this close to 1 count as a full pose (sums of fading weights drift).
constexpr float kFull = 0.9999f;

// Depth-first search for a descendant called `name`.
Transform* findByName(Transform& t, const std::string& name) {
    // Each child is tested before its own descendants, so with duplicate names the first in child
    // order, depth first, wins.
    for (Transform* c : t.children()) {
        if (c->object().name == name) return c;
        if (Transform* deeper = findByName(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// An empty path means the root itself. A bare name that is no direct match is searched for at
// every depth, but a path with a slash must match exactly.
Transform* PoseRig::resolve(Object& root, const std::string& path) {
    if (path.empty()) return &root.transform();
    if (Transform* t = root.transform().find(path)) return t;
    if (path.find('/') == std::string::npos) return findByName(root.transform(), path);
    return nullptr;
}

// The rest pose is whatever the transform holds at this first lookup, so a joint should be bound
// before anything has posed it. A path that resolves to nothing adds no joint and gives -1.
int PoseRig::jointFor(Object& root, const std::string& path) {
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].path == path) return static_cast<int>(i);
    Transform* t = resolve(root, path);
    if (!t) return -1;
    Joint j;
    j.path = path;
    j.object = t->object().weak_from_this();
    j.transform = t;
    j.restPosition = j.heldPosition = t->localPosition();
    j.restRotation = j.heldRotation = t->localRotation();
    joints_.push_back(std::move(j));
    return static_cast<int>(joints_.size()) - 1;
}

// The reference points into bindings_, so binding another new clip or calling reset() can
// invalidate it.
const std::vector<int>& PoseRig::bind(Object& root, const std::shared_ptr<const AnimationClip>& clip) {
    for (auto& b : bindings_)
        if (b.clip == clip) return b.joints;
    root_ = &root;
    Binding b{clip, {}};
    b.joints.reserve(clip->tracks.size());
    for (auto& track : clip->tracks) b.joints.push_back(jointFor(root, track.path));
    bindings_.push_back(std::move(b));
    return bindings_.back().joints;
}

// Rest and held poses go as well; the next bind() reads them afresh from the transforms.
void PoseRig::reset() {
    joints_.clear();
    bindings_.clear();
}

Transform* PoseRig::live(Joint& j) const {
    if (j.transform && j.object.expired()) j.transform = nullptr;
    return j.transform;
}

void PoseRig::beginPose() {
    for (auto& j : joints_) j.positionWeight = j.rotationWeight = 0;
}

// `position` holds a weighted sum, not an average: 2 at 0.25 and 4 at 0.75 add up to 0.5 + 3 =
// 3.5. applyPose() settles sums whose weight isn't 1.
void PoseRig::blendPosition(Joint& j, const Vec3& p, float w) {
    j.position = j.positionWeight > 0 ? j.position + p * w : p * w;
    j.positionWeight += w;
}

void PoseRig::blendRotation(Joint& j, const Quat& q, float w) {
    // Running slerp: exact for two poses, even-handed for more.
    float total = j.rotationWeight + w;
    // Weights 0.5, 0.25, 0.25 give slerp steps of 1/3 and then 1/4, which leaves the first pose
    // its share: 2/3 * 3/4 = 0.5.
    j.rotation = j.rotationWeight > 0 ? glm::slerp(j.rotation, q, w / total) : q;
    j.rotationWeight = total;
}

// `joints` runs parallel to the clip's tracks, so it must come from bind() for this same clip.
void PoseRig::addClip(const AnimationClip& clip, const std::vector<int>& joints, float t, float w) {
    if (w <= 0) return;
    for (size_t i = 0; i < joints.size() && i < clip.tracks.size(); ++i) {
        if (joints[i] < 0) continue;
        Joint& j = joints_[joints[i]];
        const AnimationTrack& track = clip.tracks[i];
        if (!track.positions.empty()) blendPosition(j, clip.samplePosition(track, t, j.restPosition), w);
        if (!track.rotations.empty()) blendRotation(j, clip.sampleRotation(track, t, j.restRotation), w);
    }
}

void PoseRig::captureHeld() {
    for (auto& j : joints_)
        if (Transform* t = live(j)) {
            j.heldPosition = t->localPosition();
            j.heldRotation = t->localRotation();
        }
}

// Gives weight to every bound joint, even one that no current clip moves, so applyPose() writes
// them all.
void PoseRig::addHeld(float w) {
    if (w <= 0) return;
    for (auto& j : joints_) {
        blendPosition(j, j.heldPosition, w);
        blendRotation(j, j.heldRotation, w);
    }
}

bool PoseRig::ragdollHolds(Object& root) {
    if (!ragdoll_) ragdoll_ = root.get<Ragdoll>();
    return ragdoll_ && ragdoll_->released();
}

void PoseRig::applyPose() {
    if (!root_ || ragdollHolds(*root_)) return;
    for (auto& j : joints_) {
        Transform* t = live(j);
        if (!t) continue;
        if (j.positionWeight > 0) {
            // With weight 0.25, sum 0.5 and rest 4 the result is 0.5 + 4 * 0.75 = 3.5. At or above
            // full weight, dividing removes any excess.
            Vec3 p = j.positionWeight < kFull ? j.position + j.restPosition * (1 - j.positionWeight)
                                              : j.position / j.positionWeight;
            t->setLocalPosition(p);
        } else if (j.positionPosed) {
            // Happens once: the flag is cleared below, and from then on the joint is left alone.
            t->setLocalPosition(j.restPosition);
        }
        if (j.rotationWeight > 0) {
            Quat q = j.rotationWeight < kFull ? glm::slerp(j.restRotation, j.rotation, j.rotationWeight)
                                              : j.rotation;
            t->setLocalRotation(q);
        } else if (j.rotationPosed) {
            t->setLocalRotation(j.restRotation);
        }
        j.positionPosed = j.positionWeight > 0;
        j.rotationPosed = j.rotationWeight > 0;
    }
}

}  // namespace engine

namespace engine {

void crossedEvents(const AnimationClip& clip, WrapMode wrap, float from, float to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out) {
    if (clip.events.empty() || to < from || (to == from && !includeFrom)) return;
    // Open at `from` and closed at `to`, so an event on the boundary between two frames fires in
    // just one of them.
    auto inside = [&](float t) { return (t > from || (includeFrom && t >= from)) && t <= to; };
    const float len = clip.length;
    bool repeats = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && len > 0;
    if (!repeats) {
        for (auto& e : clip.events)
            if (inside(e.time)) out.push_back(&e);
        return;
    }
    // Occurrences in every period the frame touches, sorted by when they happen.
    const bool pingPong = wrap == WrapMode::PingPong;
    // A ping-pong period is there and back: with length 2, an event at 0.5 is met at 0.5 and 3.5,
    // then again at 4.5.
    const float period = pingPong ? 2 * len : len;
    constexpr double kMaxPeriods = 1000;  // a tiny clip under a long frame fires its last cycles only
    double first = std::max(0.0, std::floor(static_cast<double>(from) / period));
    double last = std::floor(static_cast<double>(to) / period);
    first = std::max(first, last - kMaxPeriods);
    std::vector<std::pair<float, const AnimationEvent*>> hits;
    for (double k = first; k <= last; ++k) {
        float base = static_cast<float>(k * period);
        for (auto& e : clip.events) {
            if (inside(base + e.time)) hits.emplace_back(base + e.time, &e);
            // On the way back, except where both ways meet (the ends).
            if (pingPong && e.time > 0 && e.time < len && inside(base + period - e.time))
                hits.emplace_back(base + period - e.time, &e);
        }
    }
    // Ping-pong return hits are gathered out of time order; a stable sort keeps events at equal
    // times in the order gathered.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& h : hits) out.push_back(h.second);
}

bool sendAnimationEvent(Object& target, const AnimationEvent& event) {
    // A copy: the called operation may add components to the object.
    auto components = target.components();
    bool handled = false;
    for (auto& c : components) {
        // Checked right before each call, so a component disabled by an earlier one's operation is
        // skipped.
        if (!c->isActiveAndEnabled()) continue;
        if (const OpInfo* op = c->members().findOp(event.operation)) {
            op->call(event.arg);
            handled = true;
        }
    }
    return handled;
}

// Returns 0 until 8192 periods have passed, then a multiple of 4096 periods that leaves at least
// 4096. With period 1 and time 10000, floor(2.44 - 1) = 1, so 4096 comes off and 5904 remains. The
// caller does the subtracting.
float rebaseLoopTime(float time, float period) {
    constexpr float kKeepPeriods = 4096;
    if (period <= 0 || time < 2 * kKeepPeriods * period) return 0;
    return kKeepPeriods * period * std::floor(time / (kKeepPeriods * period) - 1);
}

}  // namespace engine
