/*
 * Blends the enabled clip states into one pose and moves them on each frame. play and crossFade
 * only set weights, targets and rates; advance then works in a fixed order: fades, playheads,
 * pose, ending of finished clips, events. heldWeight_ is the share of a frozen pose that fills the
 * gap when too little is playing to make up a full weight of one. The component joins its scene's
 * AnimationWorld in onEnable and leaves it in onDisable.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {
constexpr float kFull = 0.9999f;  // a weight this close to 1 counts as the whole pose
}

// --- clips and states ----------------------------------------------------------------

AnimationState& Animation::addClip(AnimationClip c) {
    return addClip(std::make_shared<const AnimationClip>(std::move(c)));
}

// A known name keeps its state with time, weight, speed and fade; only the clip and wrap mode
// change, so a wrap mode set by hand is lost. States sit behind unique_ptr, so the returned
// reference survives later additions.
AnimationState& Animation::addClip(std::shared_ptr<const AnimationClip> c) {
    AnimationState* s = state(c->name);
    if (!s) {
        states_.push_back(std::make_unique<AnimationState>());
        s = states_.back().get();
        s->name = c->name;
    }
    s->clip = std::move(c);
    s->wrapMode = s->clip->wrapMode;
    return *s;
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// Leaves the weight at zero: play then sets it to one, while crossFade lets advanceFades raise it.
// Negative speed starts at the end, since a Once state begun at zero would finish on its first
// step.
void Animation::startState(AnimationState& s) {
    s.enabled = true;
    s.time = s.speed < 0 ? s.length() : 0;
    s.fresh = true;
    s.ended = false;
    s.weight = 0;
}

void Animation::resetState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
    s.fadeRate = 0;
    s.fadeTarget = 0;
    s.fresh = true;
    s.ended = false;
}

// --- playing --------------------------------------------------------------------------

bool Animation::play(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return false;
    for (auto& other : states_)
        if (other.get() != s) resetState(*other);
    heldWeight_ = 0;
    // A state already running, even one fading out, keeps its time and jumps to full weight.
    if (!s->enabled) startState(*s);
    s->weight = 1;
    s->fadeTarget = 1;
    s->fadeRate = 0;
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeSeconds) {
    if (fadeSeconds <= 0) return play(name);
    AnimationState* s = state(name);
    if (!s) return false;
    // The rate is per second of weight, not "what is left over the fade", so
    // that repeating the call every frame does not slow the fade down.
    const float rate = 1.f / fadeSeconds;
    // The held pose counts as playing. With nothing playing or held, missing is 1 and the current
    // pose takes the whole share. In a fade from a single full-weight clip the two weights keep
    // adding up to one, so repeated calls do not capture again.
    float others = heldWeight_;
    for (auto& o : states_)
        if (o.get() != s && o->enabled) others += o->weight;
    if (!s->enabled) startState(*s);
    // Nothing (or not enough) playing: fade out of the pose the figure has now.
    float missing = 1 - s->weight - others;
    if (missing > 1 - kFull) {
        rig_.captureHeld();
        heldWeight_ += missing;
    }
    heldFadeRate_ = rate;
    s->fadeTarget = 1;
    s->fadeRate = rate;
    for (auto& o : states_)
        if (o.get() != s && o->enabled) {
            o->fadeTarget = 0;
            o->fadeRate = rate;
        }
    return true;
}

// Moves only the playhead: enabled, weight and fade stay as they were, so a stopped state remains
// stopped.
bool Animation::rewind(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return false;
    s->time = s->speed < 0 ? s->length() : 0;
    s->fresh = true;
    s->ended = false;
    return true;
}

void Animation::stop() {
    for (auto& s : states_) resetState(*s);
    heldWeight_ = 0;
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) resetState(*s);
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

// --- the frame --------------------------------------------------------------------------

void Animation::advance(float dt) {
    if (!isPlaying() && heldWeight_ <= 0) return;
    std::vector<Crossed> crossed;
    advanceFades(dt);
    advanceTimes(dt, crossed);
    writePose();
    // Must follow writePose, so that a Once clip's last frame is applied before its weight is
    // reset to zero.
    stopEndedClips();
    // Events go last because a handler may call play or stop, which change the states the steps
    // above loop over.
    fireEvents(crossed);
}

void Animation::sample() {
    writePose();
}

void Animation::advanceFades(float dt) {
    for (auto& s : states_) {
        if (!s->enabled || s->fadeRate <= 0) continue;
        s->weight = moveTowards(s->weight, s->fadeTarget, s->fadeRate * dt);
        // The fade ends on exact equality, so it relies on moveTowards stopping at the target.
        if (s->weight != s->fadeTarget) continue;
        s->fadeRate = 0;
        if (s->fadeTarget <= 0) resetState(*s);
    }
    if (heldWeight_ > 0) heldWeight_ = std::max(0.f, heldWeight_ - heldFadeRate_ * dt);
}

void Animation::advanceTimes(float dt, std::vector<Crossed>& crossed) {
    std::vector<const AnimationEvent*> events;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || !s.clip) continue;
        const float step = dt * s.speed;
        const float from = s.time;
        s.time += step;
        // Only forward motion collects events. The interval is passed on before clamping or
        // rebasing: a one-second Once clip at 0.95 stepped by 0.1 gives 0.95 to 1.05, and only
        // then is its time cut to 1.
        if (step > 0) {
            events.clear();
            crossedEvents(*s.clip, s.wrapMode, from, s.time, s.fresh, events);
            for (auto* e : events) crossed.push_back({e, s.clip});
            s.fresh = false;
        }
        if (s.wrapMode == WrapMode::Once) {
            if (step > 0 && s.time >= s.length()) s.time = s.length(), s.ended = true;
            if (step < 0 && s.time <= 0) s.time = 0, s.ended = true;
        } else if (s.wrapMode != WrapMode::ClampForever) {
            // A ping-pong cycle runs there and back, hence twice the length. ClampForever time is
            // left to grow, and localTime holds it on the last frame.
            s.time -= rebaseLoopTime(s.time, s.wrapMode == WrapMode::PingPong ? 2 * s.length() : s.length());
        }
    }
}

void Animation::writePose() {
    rig_.beginPose();
    for (auto& s : states_)
        if (s->enabled && s->weight > 0 && s->clip)
            rig_.addClip(*s->clip, rig_.bind(object(), s->clip), s->clip->localTime(s->time, s->wrapMode),
                         s->weight);
    rig_.addHeld(heldWeight_);
    rig_.applyPose();
}

void Animation::stopEndedClips() {
    for (auto& s : states_)
        if (s->ended) resetState(*s);
}

void Animation::fireEvents(const std::vector<Crossed>& crossed) {
    for (auto& c : crossed) {
        // An event may switch the figure off (or destroy it): the rest are dropped.
        if (!isActiveAndEnabled()) return;
        // The name enters warned_ only when sending fails, so a missing operation is logged once
        // per component, even if several clips use it.
        if (!sendAnimationEvent(object(), *c.event) && warned_.insert(c.event->operation).second)
            logWarning("animation event \"" + c.event->operation + "\" of clip \"" + c.clip->name +
                       "\" on \"" + object().name + "\" has no receiver");
    }
}

// --- lifecycle --------------------------------------------------------------------------

void Animation::onEnable() {
    scene().system<AnimationWorld>().add(*this);
    // onDisable leaves the states alone, so a figure switched off mid-clip goes on from there, and
    // the default clip starts only if nothing was running.
    if (playAutomatically && !clip.empty() && !isPlaying()) play(clip);
}

void Animation::onDisable() {
    if (world_) world_->remove(*this);
}

void Animation::reflect(Members& m) {
    m.field("clip", clip);
    m.field("playAutomatically", playAutomatically);
    m.opWithArg("Play", [this](const std::string& name) { play(name); });
    m.opWithArg("CrossFade", [this](const std::string& name) { crossFade(name); });
    m.op("Stop", [this] { stop(); });
}

}  // namespace engine
