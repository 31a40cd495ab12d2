#pragma once
// Clip animation of a skeleton: the joints are child objects found by name or
// path below the animated object (see AnimationClip.h for clips and tracks).
//
// Sections: Animation (the simple clip player: play, cross-fade, stop) -
// AnimatorController and Animator (a state machine over clips, driven by
// parameters) - AnimationWorld (the scene service that advances them all).
//
// Both players advance after the frame's sequences (see Scene.h), write the
// joints' local positions and rotations, and then call the events their clips
// crossed. An event calls the operation of that name (Members::findOp) on every
// active, enabled component of the animated object: a cinematic's event
// "AnimComplete" reaches CinematicsController.AnimComplete. Each event fires
// once each time the playhead passes it - also at the last frame of a clip, and
// all of them, in order, when one long frame crosses several.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Pose.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

class AnimationWorld;

// --- the simple clip player ------------------------------------------------------------

// One clip's playback inside an Animation.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;                      // seconds since the clip started (not wrapped)
    float speed = 1;                     // playback rate; 0 pauses it, negative plays it backwards
    WrapMode wrapMode = WrapMode::Once;  // from the clip; change it per state
    float weight = 0;                    // share of the pose, 0..1
    bool enabled = false;                // playing (also while fading out)

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }

private:
    friend class Animation;
    float fadeTarget = 0;
    float fadeRate = 0;  // weight per second; 0 when not fading
    bool fresh = true;   // events at the very start are still due
    bool ended = false;  // a Once clip reached its end this frame
};

// Plays the clips of one figure. `play` switches at once; `crossFade` blends
// the pose linearly from what was playing to the new clip over the fade time.
// Calling either again for the clip that is already playing (or fading in)
// changes nothing, so game code may repeat them every frame; a clip that was
// not playing starts from its beginning. A cross-fade begun while nothing
// plays fades out of the pose the figure has at that moment.
//
// A clip with wrap Once stops at its end: its last frame is applied, isPlaying
// turns false and the figure keeps that last pose until something else plays.
// stop() also leaves the figure in its current pose.
class Animation : public Component {
    SNIPER_COMPONENT(Animation)
public:
    std::string clip;  // default clip, played when the component is enabled
    bool playAutomatically = true;

    // Adds a clip (one with the same name is replaced) and its state.
    AnimationState& addClip(AnimationClip clip);
    AnimationState& addClip(std::shared_ptr<const AnimationClip> clip);
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Each returns false (and does nothing) when there is no clip of that name.
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeSeconds = 0.3f);
    // Starts the clip again from its beginning (whether or not it is playing).
    bool rewind(std::string_view name);
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Moves every playing clip on by `dt` seconds, writes the pose and calls
    // the events (the animation service does this every frame).
    void advance(float dt);
    // Writes the current pose without moving time on.
    void sample();

    void onEnable() override;
    void onDisable() override;
    void reflect(Members& m) override;

private:
    struct Crossed {
        const AnimationEvent* event;
        std::shared_ptr<const AnimationClip> clip;  // keeps the event alive while it is called
    };
    void advanceFades(float dt);
    void advanceTimes(float dt, std::vector<Crossed>& crossed);
    void writePose();
    void stopEndedClips();
    void fireEvents(const std::vector<Crossed>& crossed);
    void startState(AnimationState& s);
    void resetState(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    PoseRig rig_;
    float heldWeight_ = 0;  // share of the pose frozen when a cross-fade began from nothing
    float heldFadeRate_ = 0;
    AnimationWorld* world_ = nullptr;
    std::set<std::string, std::less<>> warned_;

    friend class AnimationWorld;
};

// --- state machines --------------------------------------------------------------------

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Mode {
        IsTrue,    // bool is true, or trigger is set (the transition uses the trigger up)
        IsFalse,   // bool is false
        Greater,   // float or int above `threshold`
        Less,      // float or int below `threshold`
        Equals,    // int equal to `threshold`
        NotEqual,  // int not equal to `threshold`
    };
    int parameter = -1;  // index into the controller's parameters
    Mode mode = Mode::IsTrue;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty (a state that only waits)
    float speed = 1;
    bool loop = true;  // false: stays on the last frame when the clip ends
};

// From one state (or from any state) to another. All conditions must hold,
// and, with an exit time, the source state must have played that far. A
// transition with neither conditions nor exit time never fires.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalized time of the source state (1 = the end of one play of its
    // clip). Below 1 on a looping state it is met in every cycle from that
    // point on; otherwise once the state has played that far.
    float exitTime = 1;
    float duration = 0.25f;            // seconds of blend into the new state
    bool canTransitionToSelf = false;  // for transitions from any state
};

// Shared data of a kind of state machine: states, parameters, transitions.
// The first state added is the default state, entered whenever an Animator
// using it is enabled.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addState("Intro", introClip, 1, false);
//   c->addState("Outro", outroClip, 1, false);
//   c->addTransition("Intro", "Outro").ifTrue("switch").blend(0);
class AnimatorController {
public:
    // Builder for a transition just added; conditions on unknown parameters declare them.
    class TransitionBuilder {
    public:
        TransitionBuilder(AnimatorController& c, size_t index) : c_(&c), index_(index) {}
        TransitionBuilder& ifTrue(std::string_view boolParameter);
        TransitionBuilder& ifFalse(std::string_view boolParameter);
        TransitionBuilder& trigger(std::string_view triggerParameter);
        TransitionBuilder& greater(std::string_view parameter, float threshold);
        TransitionBuilder& less(std::string_view parameter, float threshold);
        TransitionBuilder& equals(std::string_view intParameter, int value);
        TransitionBuilder& notEqual(std::string_view intParameter, int value);
        TransitionBuilder& exitAt(float normalizedTime);
        TransitionBuilder& blend(float seconds);
        TransitionBuilder& toSelf(bool allowed = true);
        AnimatorTransition& transition();

    private:
        TransitionBuilder& add(std::string_view parameter, AnimatorParameterType type,
                               AnimatorCondition::Mode mode, float threshold);
        AnimatorController* c_;
        size_t index_;
    };

    AnimatorState& addState(std::string name, AnimationClip clip, float speed = 1, bool loop = true);
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1,
                            bool loop = true);
    // Unknown state names are reported; such a transition never fires.
    TransitionBuilder addTransition(std::string_view from, std::string_view to);
    TransitionBuilder addAnyStateTransition(std::string_view to);

    int addParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    int addBool(std::string name, bool defaultValue = false);
    int addFloat(std::string name, float defaultValue = 0);
    int addInt(std::string name, int defaultValue = 0);
    int addTrigger(std::string name);

    int stateIndex(std::string_view name) const;      // -1 when unknown
    int parameterIndex(std::string_view name) const;  // -1 when unknown
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
};

// Runs an AnimatorController on its object: the current state's clip plays,
// transitions fire on parameters and exit times and blend into the next state.
// A transition in progress is not interrupted (except by play()).
class Animator : public Component {
    SNIPER_COMPONENT(Animator)
public:
    enum class UpdateMode {
        Normal,        // scaled time: stands still while the time scale is 0
        UnscaledTime,  // real time: an intro cinematic plays while the game is stopped
    };

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed
    UpdateMode updateMode = UpdateMode::Normal;

    // Parameters; unknown names (or the wrong type) are ignored and read as 0 / false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Jumps to a state at once (no blend), at a normalized time of its clip.
    bool play(std::string_view stateName, float normalizedTime = 0);
    // Blends into a state over `seconds`, like a transition.
    bool crossFade(std::string_view stateName, float seconds = 0.25f);
    std::string currentStateName() const;
    std::string nextStateName() const;  // the state being blended into, or ""
    bool isInTransition() const { return next_.index >= 0; }
    // How far the current state has played (1 = one play of its clip).
    float currentStateNormalizedTime() const;

    // Moves time on by `dt` seconds of the kind `updateMode` asks for (the
    // animation service passes scaled and real frame times).
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;
    void reflect(Members& m) override;

private:
    struct Playhead {
        int index = -1;          // state, or -1
        float time = 0;          // seconds since the state began (not wrapped)
        float previousTime = 0;  // before this frame's step (for exit times)
        bool fresh = true;
    };
    struct Crossed {
        const AnimationEvent* event;
        std::shared_ptr<const AnimationClip> clip;
    };
    void ensureParameters();
    void enterDefaultState();
    void advancePlayhead(Playhead& p, float dt, std::vector<Crossed>& crossed);
    void advanceTransition(float dt);
    void checkTransitions();
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void beginTransition(int to, float duration);
    void writePose();
    void fireEvents(const std::vector<Crossed>& crossed);
    float normalizedTime(const Playhead& p) const;
    WrapMode wrapOf(const AnimatorState& s) const { return s.loop ? WrapMode::Loop : WrapMode::ClampForever; }
    int parameter(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<const AnimatorController> bound_;  // controller the parameters belong to
    std::vector<float> values_;
    Playhead current_;
    Playhead next_;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    PoseRig rig_;
    std::string stateName_;  // mirror of the current state's name, for scripts
    AnimationWorld* world_ = nullptr;
    std::set<std::string, std::less<>> warned_;

    friend class AnimationWorld;
};

// --- the scene service -----------------------------------------------------------------

// Advances every enabled Animation and Animator of its scene once a frame,
// after the frame's sequences: Animations and Normal Animators with scaled
// time, UnscaledTime Animators with real time.
class AnimationWorld : public SceneSystem {
public:
    explicit AnimationWorld(Scene& scene) : scene_(scene) {}

    void animate(float dt, float realDt) override;

    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);
    int playerCount() const;

private:
    template <class T>
    void runAll(std::vector<T*>& list, float dt, float realDt);
    void compact();

    Scene& scene_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    bool dirty_ = false;
};

}  // namespace engine
