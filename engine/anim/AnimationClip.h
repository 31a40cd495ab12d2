#pragma once
// Animation clips: keyframed local positions and rotations of the joints of a
// figure (or of a camera moving along a path), plus timed events.
//
//   AnimationClip walk("walk", 1.0f, WrapMode::Loop);
//   walk.rotate("Hips/UpperLeg.L", 0.0f, {-25, 0, 0})   // Euler degrees
//       .rotate("Hips/UpperLeg.L", 0.5f, {25, 0, 0})
//       .rotate("Hips/UpperLeg.L", 1.0f, {-25, 0, 0});
//   intro.move("", 4.0f, {0, 12, -30});                  // "" is the animated object itself
//   intro.event(6.0f, "AnimComplete");                   // calls CinematicsController.AnimComplete
//
// A track's path names a child of the animated object, or a path of names
// "Hips/Spine/Head"; a single name is also looked for anywhere below it.
// Rotations between two keys take the shorter way round (slerp), so a turn of
// more than 180 degrees needs a key in between.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What happens when the playhead passes the end of the clip.
enum class WrapMode {
    Once,          // plays to the end, then stops (the figure keeps the last pose)
    Loop,          // starts again from the beginning
    PingPong,      // plays back and forth
    ClampForever,  // stays on the last frame and counts as playing
};

// How values move between two keys.
enum class Interpolation {
    Linear,  // constant speed between keys
    Smooth,  // eases out of and into every key (a swing that slows at its ends)
};

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the start of the clip
    T value{};
};

struct AnimationTrack {
    std::string path;                       // joint below the animated object; "" is the object itself
    std::vector<Keyframe<Vec3>> positions;  // local positions, sorted by time
    std::vector<Keyframe<Quat>> rotations;  // local rotations, sorted by time
};

// An operation called by name on the components of the animated object when
// the playhead crosses `time`.
struct AnimationEvent {
    float time = 0;  // seconds from the start of the clip
    std::string operation;
    std::string arg;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once,
                  Interpolation interpolation = Interpolation::Linear);

    std::string name;
    float length = 0;  // seconds; grows to the last key or event when those lie beyond it
    WrapMode wrapMode = WrapMode::Once;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // --- building (each adds or replaces the key at that time) ---------------------
    AnimationClip& rotate(std::string_view path, float time, const Vec3& eulerDegrees);
    AnimationClip& rotate(std::string_view path, float time, const Quat& rotation);
    AnimationClip& move(std::string_view path, float time, const Vec3& localPosition);
    AnimationClip& event(float time, std::string operation, std::string arg = {});
    // Copies every track's first key to the end of the clip, so that a cycle
    // closes without a jump (tracks that already have a key there keep it).
    AnimationClip& closeLoop();

    AnimationTrack* track(std::string_view path);
    const AnimationTrack* track(std::string_view path) const;

    // --- reading ---------------------------------------------------------------------
    // Time within the clip for a playhead `time` seconds after its start.
    float localTime(float time, WrapMode wrap) const;
    // Values at a time within the clip (see localTime); a track without keys
    // of that kind gives `fallback`.
    Vec3 samplePosition(const AnimationTrack& track, float localTime, const Vec3& fallback) const;
    Quat sampleRotation(const AnimationTrack& track, float localTime, const Quat& fallback) const;

private:
    AnimationTrack& trackFor(std::string_view path);
    void extendTo(float time);
};

}  // namespace engine
