/*
 * Runs a state machine that picks and blends animation clips. A controller is filled with states
 * first, then with the transitions that name them; an Animator binds to it and keeps its own
 * parameter values and playheads. Each advance() moves the current playhead, and the next one
 * while a blend runs, then looks for a transition if no blend is left, writes the pose and lastly
 * fires the events that were crossed. A next_.index below 0 means that no blend is in progress.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

// --- the controller --------------------------------------------------------------------

AnimatorState& AnimatorController::addState(std::string name, AnimationClip clip, float speed, bool loop) {
    return addState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed, loop);
}

AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed, bool loop) {
    states_.push_back(AnimatorState{std::move(name), std::move(clip), speed, loop});
    return states_.back();
}

// Names are resolved to indexes here, once, so both states must have been added before this call.
AnimatorController::TransitionBuilder AnimatorController::addTransition(std::string_view from,
                                                                        std::string_view to) {
    AnimatorTransition t;
    t.from = stateIndex(from);
    t.to = stateIndex(to);
    if (t.from < 0 || t.to < 0) {
        logError("animator transition \"" + std::string(from) + "\" -> \"" + std::string(to) +
                 "\" names an unknown state; it will never fire");
        // Clearing `to` is what disables the transition, even when only `from` was unknown,
        // because checkTransitions skips a negative `to`. The entry is still stored so that the
        // returned builder has something to write its conditions into.
        t.to = -1;
    }
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::addAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    t.from = AnimatorTransition::kAnyState;
    t.to = stateIndex(to);
    if (t.to < 0)
        logError("animator transition to unknown state \"" + std::string(to) + "\" will never fire");
    transitions_.push_back(std::move(t));
    return TransitionBuilder(*this, transitions_.size() - 1);
}

int AnimatorController::addParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    // The first registration of a name wins: a later call gets the existing index, and its type
    // and default are ignored. For example, greater("count", 2) on an Int parameter leaves it an
    // Int and compares its stored number.
    if (int i = parameterIndex(name); i >= 0) return i;
    parameters_.push_back(AnimatorParameter{std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::addBool(std::string name, bool v) {
    return addParameter(std::move(name), AnimatorParameterType::Bool, v ? 1.f : 0.f);
}
int AnimatorController::addFloat(std::string name, float v) {
    return addParameter(std::move(name), AnimatorParameterType::Float, v);
}
// All parameter types share one float per value. Whole numbers up to 16777216 are held exactly,
// which the Equals and NotEqual modes depend on.
int AnimatorController::addInt(std::string name, int v) {
    return addParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(v));
}
int AnimatorController::addTrigger(std::string name) {
    return addParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

using Mode = AnimatorCondition::Mode;
using Builder = AnimatorController::TransitionBuilder;

// Looked up by index on each use, so a builder still reaches its own entry after more transitions
// have been appended.
AnimatorTransition& Builder::transition() {
    return c_->transitions_[index_];
}

// Registers the parameter if the controller doesn't have it yet, so conditions may be written
// without an addBool or addFloat beforehand. Repeated calls add up, and all the conditions must
// hold together.
Builder& Builder::add(std::string_view parameter, AnimatorParameterType type, Mode mode, float threshold) {
    int p = c_->addParameter(std::string(parameter), type);
    transition().conditions.push_back(AnimatorCondition{p, mode, threshold});
    return *this;
}

Builder& Builder::ifTrue(std::string_view p) {
    return add(p, AnimatorParameterType::Bool, Mode::IsTrue, 0);
}
Builder& Builder::ifFalse(std::string_view p) {
    return add(p, AnimatorParameterType::Bool, Mode::IsFalse, 0);
}
Builder& Builder::trigger(std::string_view p) {
    return add(p, AnimatorParameterType::Trigger, Mode::IsTrue, 0);
}
Builder& Builder::greater(std::string_view p, float v) {
    return add(p, AnimatorParameterType::Float, Mode::Greater, v);
}
Builder& Builder::less(std::string_view p, float v) {
    return add(p, AnimatorParameterType::Float, Mode::Less, v);
}
Builder& Builder::equals(std::string_view p, int v) {
    return add(p, AnimatorParameterType::Int, Mode::Equals, static_cast<float>(v));
}
Builder& Builder::notEqual(std::string_view p, int v) {
    return add(p, AnimatorParameterType::Int, Mode::NotEqual, static_cast<float>(v));
}
// The time is in clip lengths, not seconds: 0.75 on a 2 second clip is reached at 1.5 seconds.
// Negative values become 0.
Builder& Builder::exitAt(float normalizedTime) {
    transition().hasExitTime = true;
    transition().exitTime = std::max(0.f, normalizedTime);
    return *this;
}
Builder& Builder::blend(float seconds) {
    transition().duration = std::max(0.f, seconds);
    return *this;
}
Builder& Builder::toSelf(bool allowed) {
    transition().canTransitionToSelf = allowed;
    return *this;
}

// --- parameters -------------------------------------------------------------------------

void Animator::ensureParameters() {
    if (bound_ == controller) return;
    bound_ = controller;
    values_.clear();
    if (controller)
        for (auto& p : controller->parameters()) values_.push_back(p.defaultValue);
    rig_.reset();
    enterDefaultState();
}

int Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    if (!bound_) return -1;
    int i = bound_->parameterIndex(name);
    // The size check covers parameters added to the controller after binding: they have no entry
    // in values_. An unknown name or a different type also gives -1, so setters do nothing and
    // getters return zero or false.
    if (i < 0 || i >= static_cast<int>(values_.size()) || bound_->parameters()[i].type != type) return -1;
    return i;
}

void Animator::setBool(std::string_view name, bool v) {
    ensureParameters();
    if (int i = parameter(name, AnimatorParameterType::Bool); i >= 0) values_[i] = v ? 1.f : 0.f;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0;
}
void Animator::setFloat(std::string_view name, float v) {
    ensureParameters();
    if (int i = parameter(name, AnimatorParameterType::Float); i >= 0) values_[i] = v;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.f;
}
void Animator::setInteger(std::string_view name, int v) {
    ensureParameters();
    if (int i = parameter(name, AnimatorParameterType::Int); i >= 0) values_[i] = static_cast<float>(v);
}
int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
// The trigger stays set until a transition that tests it fires or resetTrigger clears it. One set
// during a blend therefore waits, since transitions aren't checked until the blend is over.
void Animator::setTrigger(std::string_view name) {
    ensureParameters();
    if (int i = parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    ensureParameters();
    if (int i = parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0;
}

// --- states -----------------------------------------------------------------------------

void Animator::enterDefaultState() {
    next_ = {};
    blendElapsed_ = blendDuration_ = 0;
    if (!bound_ || bound_->states().empty()) {
        current_ = {};
        stateName_.clear();
        return;
    }
    // The first state added to the controller is the default one.
    current_ = Playhead{0, 0, 0, true};
    stateName_ = bound_->states()[0].name;
}

// Cuts straight to the state, dropping any blend. The start is given in clip lengths: 0.5 on a 2
// second clip starts at 1 second. An unknown state returns false and leaves playback as it was.
bool Animator::play(std::string_view stateName, float normalizedTime) {
    ensureParameters();
    int i = bound_ ? bound_->stateIndex(stateName) : -1;
    if (i < 0) return false;
    const auto& s = bound_->states()[i];
    float t = std::max(0.f, normalizedTime) * (s.clip ? s.clip->length : 0);
    // Both times start equal so that the jump itself doesn't count as a stretch that was played.
    // Only a start at 0 is marked fresh.
    current_ = Playhead{i, t, t, t <= 0};
    next_ = {};
    blendElapsed_ = blendDuration_ = 0;
    stateName_ = s.name;
    return true;
}

bool Animator::crossFade(std::string_view stateName, float seconds) {
    ensureParameters();
    int i = bound_ ? bound_->stateIndex(stateName) : -1;
    if (i < 0) return false;
    // Asking again for the state already being entered, or already playing with no blend, succeeds
    // without restarting it, so this may be called every frame.
    if (next_.index == i || (next_.index < 0 && current_.index == i)) return true;
    // Only two playheads exist, so a third state can't join the mix. Halfway from A to B, a fade
    // to C jumps to B in full and then blends from B to C.
    if (next_.index >= 0) {  // finish the blend in progress first
        current_ = next_;
        next_ = {};
    }
    beginTransition(i, seconds);
    return true;
}

// `to` must be a valid state index. The target starts at time 0, even when it is the state already
// playing. With no duration the switch is immediate; otherwise stateName_ keeps its old value
// until advanceTransition ends the blend.
void Animator::beginTransition(int to, float duration) {
    Playhead fresh{to, 0, 0, true};
    if (duration <= 0) {
        current_ = fresh;
        next_ = {};
        stateName_ = bound_->states()[to].name;
        return;
    }
    next_ = fresh;
    blendElapsed_ = 0;
    blendDuration_ = duration;
}

std::string Animator::currentStateName() const {
    return stateName_;
}

std::string Animator::nextStateName() const {
    return bound_ && next_.index >= 0 ? bound_->states()[next_.index].name : std::string();
}

float Animator::normalizedTime(const Playhead& p) const {
    if (!bound_ || p.index < 0) return 0;
    const auto& s = bound_->states()[p.index];
    float len = s.clip ? s.clip->length : 0;
    // Here fresh turns false at the first forward step, so exitAt(1) on such a state is met in the
    // first frame that advances it.
    if (len <= 0) return p.fresh ? 0.f : 1.f;  // a state without a clip is over once entered
    return p.time / len;
}

float Animator::currentStateNormalizedTime() const {
    return normalizedTime(current_);
}

// --- the frame ----------------------------------------------------------------------------

void Animator::advance(float dt) {
    ensureParameters();
    if (current_.index < 0) return;
    dt *= speed;
    std::vector<Crossed> crossed;
    advancePlayhead(current_, dt, crossed);
    if (next_.index >= 0) {
        advancePlayhead(next_, dt, crossed);
        advanceTransition(dt);
    }
    // Transitions can't interrupt a blend, but one that ended just above has cleared next_, so its
    // target state is checked in this same frame.
    if (next_.index < 0) checkTransitions();
    writePose();
    // Events come last because their handlers may call play or swap the controller, which would
    // change the playheads and states that the steps above are using.
    fireEvents(crossed);
}

void Animator::advancePlayhead(Playhead& p, float dt, std::vector<Crossed>& crossed) {
    const AnimatorState& s = bound_->states()[p.index];
    const float step = dt * s.speed;
    p.previousTime = p.time;
    p.time += step;
    // Events are collected only when moving forward. A zero step also leaves fresh set, so a
    // paused start is still treated as a start once time moves.
    if (step <= 0) return;
    if (s.clip && !s.clip->events.empty()) {
        std::vector<const AnimationEvent*> events;
        crossedEvents(*s.clip, wrapOf(s), p.previousTime, p.time, p.fresh, events);
        for (auto* e : events) crossed.push_back({e, s.clip});
    }
    p.fresh = false;
    if (s.loop && s.clip) {
        float taken = rebaseLoopTime(p.time, s.clip->length);
        // Taking the same amount off both times keeps the span of this frame intact for the exit
        // time test in conditionsHold.
        p.time -= taken;
        p.previousTime -= taken;
    }
}

void Animator::advanceTransition(float dt) {
    // dt already includes the animator's speed, so at speed 2 a 0.4 second blend takes 0.2
    // seconds. The absolute value lets a blend finish during reverse playback too.
    blendElapsed_ += std::abs(dt);
    if (blendElapsed_ < blendDuration_) return;
    current_ = next_;
    next_ = {};
    blendElapsed_ = blendDuration_ = 0;
    stateName_ = bound_->states()[current_.index].name;
}

// Transitions are tried in the order they were added, and the first that holds wins; at most one
// starts per frame. One with neither conditions nor an exit time never fires.
void Animator::checkTransitions() {
    for (auto& t : bound_->transitions()) {
        if (t.to < 0 || (t.conditions.empty() && !t.hasExitTime)) continue;
        if (t.from == AnimatorTransition::kAnyState) {
            if (t.to == current_.index && !t.canTransitionToSelf) continue;
        } else if (t.from != current_.index) {
            continue;
        }
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        beginTransition(t.to, t.duration);
        return;
    }
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        float now = normalizedTime(current_);
        const auto& s = bound_->states()[current_.index];
        float len = s.clip ? s.clip->length : 0;
        // A state that doesn't loop keeps counting past its end, so an exit time of 1.5 on a 2
        // second clip is met at 3 seconds.
        bool reached = now >= t.exitTime;
        if (s.loop && t.exitTime < 1 && len > 0 && reached) {
            // Met in every cycle from the exit point on, also by a frame that
            // jumps over the point into the next cycle.
            float before = current_.previousTime / len;
            // With exitTime 0.9, before 0.85 and now 1.05, the fraction 0.05 is too small, but
            // floor(-0.05) = -1 is below floor(0.15) = 0, so the point was passed.
            reached = now - std::floor(now) >= t.exitTime ||
                      std::floor(before - t.exitTime) < std::floor(now - t.exitTime);
        }
        if (!reached) return false;
    }
    for (auto& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(values_.size())) return false;
        float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case Mode::IsTrue:
                ok = v != 0;
                break;
            case Mode::IsFalse:
                ok = v == 0;
                break;
            case Mode::Greater:
                ok = v > c.threshold;
                break;
            case Mode::Less:
                ok = v < c.threshold;
                break;
            case Mode::Equals:
                ok = v == c.threshold;
                break;
            case Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Call only after conditionsHold has returned true, since that has checked the indexes used here.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (auto& c : t.conditions)
        if (bound_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter] = 0;
}

void Animator::writePose() {
    rig_.beginPose();
    // The weight of the next state: 0.1 seconds into a 0.4 second blend gives 0.25, leaving 0.75
    // for the current one. In the frame that starts a blend it is 0, so only the old state is
    // posed.
    float w =
        next_.index >= 0 && blendDuration_ > 0 ? std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f) : 0;
    auto add = [&](const Playhead& p, float weight) {
        const auto& s = bound_->states()[p.index];
        if (!s.clip || weight <= 0) return;
        rig_.addClip(*s.clip, rig_.bind(object(), s.clip), s.clip->localTime(p.time, wrapOf(s)), weight);
    };
    add(current_, 1 - w);
    if (next_.index >= 0) add(next_, w);
    rig_.applyPose();
}

void Animator::fireEvents(const std::vector<Crossed>& crossed) {
    for (auto& c : crossed) {
        // An event may switch the cinematic off (or destroy it): the rest are dropped.
        if (!isActiveAndEnabled()) return;
        // insert reports whether the name was new, so each operation without a receiver is logged
        // once per animator, not on every loop.
        if (!sendAnimationEvent(object(), *c.event) && warned_.insert(c.event->operation).second)
            logWarning("animation event \"" + c.event->operation + "\" of clip \"" + c.clip->name +
                       "\" on \"" + object().name + "\" has no receiver");
    }
}

// --- lifecycle ----------------------------------------------------------------------------

void Animator::onEnable() {
    scene().system<AnimationWorld>().add(*this);
    ensureParameters();
    // Enabling again restarts from the default state, while parameter values survive if the
    // controller is unchanged. A play() made while disabled is lost here.
    enterDefaultState();
}

void Animator::onDisable() {
    // Uses the world it was registered with, which may differ from the present scene's if the
    // object has moved.
    if (world_) world_->remove(*this);
}

void Animator::reflect(Members& m) {
    m.field("speed", speed);
    m.field("currentState", stateName_);
    m.opWithArg("SetTrigger", [this](const std::string& name) { setTrigger(name); });
    // An operation takes one string, here the parameter's name, so true and false need separate
    // operations.
    m.opWithArg("SetBoolTrue", [this](const std::string& name) { setBool(name, true); });
    m.opWithArg("SetBoolFalse", [this](const std::string& name) { setBool(name, false); });
    m.opWithArg("Play", [this](const std::string& name) { play(name); });
}

}  // namespace engine
