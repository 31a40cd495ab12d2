/*
 * Builds joint tracks and timed events into a clip and samples the tracks at a given time. rotate,
 * move and event clamp their time to zero or later, keep their list sorted, lengthen the clip when
 * needed and return it for chaining. For playback, localTime first folds a running time into the
 * clip; samplePosition and sampleRotation then find the surrounding keys with segmentAt and blend
 * them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, const T& value) {
    // Keeps the keys in rising time order, which segmentAt depends on. A second key at exactly the
    // same time replaces the first.
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, Keyframe<T>{time, value});
}

// The two keys around `t` and how far between them it lies (0..1).
template <class T>
struct Segment {
    const Keyframe<T>* a;
    const Keyframe<T>* b;
    float u;
};

// Needs at least one key, so the callers test for empty tracks first. Outside the keyed range the
// nearest end key is held; those two early returns also guarantee that the scan below stops inside
// the list.
template <class T>
Segment<T> segmentAt(const std::vector<Keyframe<T>>& keys, float t, Interpolation interp) {
    if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    if (t >= keys.back().time) return {&keys.back(), &keys.back(), 0};
    // Hand-made clips have a handful of keys: a forward scan beats a search.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Keyframe<T>& a = keys[i - 1];
    const Keyframe<T>& b = keys[i];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.f;
    // Eases in and out: with keys at 1 and 3, time 1.5 gives u = 0.25, which becomes 0.15625,
    // while the midpoint stays 0.5.
    if (interp == Interpolation::Smooth) u = u * u * (3.f - 2.f * u);
    return {&a, &b, u};
}

}  // namespace

AnimationClip::AnimationClip(std::string n, float len, WrapMode wrap, Interpolation interp)
    : name(std::move(n)), length(std::max(0.f, len)), wrapMode(wrap), interpolation(interp) {}

AnimationTrack& AnimationClip::trackFor(std::string_view path) {
    if (AnimationTrack* t = track(path)) return *t;
    tracks.push_back(AnimationTrack{std::string(path), {}, {}});
    return tracks.back();
}

AnimationTrack* AnimationClip::track(std::string_view path) {
    for (auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

const AnimationTrack* AnimationClip::track(std::string_view path) const {
    for (auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

// The length only ever grows here, so a clip made longer than its last key keeps that length.
void AnimationClip::extendTo(float time) {
    length = std::max(length, time);
}

AnimationClip& AnimationClip::rotate(std::string_view path, float time, const Vec3& euler) {
    return rotate(path, time, quatFromEuler(euler));
}

AnimationClip& AnimationClip::rotate(std::string_view path, float time, const Quat& q) {
    time = std::max(0.f, time);
    // Normalized because sampleRotation's slerp expects unit quaternions.
    insertKey(trackFor(path).rotations, time, glm::normalize(q));
    extendTo(time);
    return *this;
}

AnimationClip& AnimationClip::move(std::string_view path, float time, const Vec3& p) {
    time = std::max(0.f, time);
    insertKey(trackFor(path).positions, time, p);
    extendTo(time);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string operation, std::string arg) {
    time = std::max(0.f, time);
    // upper_bound puts an event after those already at the same time, so they stay in the order
    // they were added.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, AnimationEvent{time, std::move(operation), std::move(arg)});
    extendTo(time);
    return *this;
}

// Call it after the last key and event, since a later one may lengthen the clip. With keys at 0
// and 0.5 in a one-second clip, the joint moves back to its first value from 0.5 to 1 instead of
// holding and then jumping at the wrap.
AnimationClip& AnimationClip::closeLoop() {
    for (auto& t : tracks) {
        if (!t.positions.empty() && t.positions.back().time < length)
            t.positions.push_back({length, t.positions.front().value});
        if (!t.rotations.empty() && t.rotations.back().time < length)
            t.rotations.push_back({length, t.rotations.front().value});
    }
    return *this;
}

float AnimationClip::localTime(float time, WrapMode wrap) const {
    if (length <= 0) return 0;
    switch (wrap) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so backwards play needs the shift: with length 2,
            // -0.5 becomes 1.5.
            float t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            float period = 2 * length;
            float t = std::fmod(time, period);
            if (t < 0) t += period;
            // The second half of the period is mirrored: with length 2 the period is 4, and time 3
            // reads the clip at 1.
            return t > length ? period - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.f, length);
}

Vec3 AnimationClip::samplePosition(const AnimationTrack& track, float t, const Vec3& fallback) const {
    if (track.positions.empty()) return fallback;
    auto s = segmentAt(track.positions, t, interpolation);
    return glm::mix(s.a->value, s.b->value, s.u);
}

Quat AnimationClip::sampleRotation(const AnimationTrack& track, float t, const Quat& fallback) const {
    if (track.rotations.empty()) return fallback;
    auto s = segmentAt(track.rotations, t, interpolation);
    if (s.a == s.b || s.u <= 0) return s.a->value;
    return glm::slerp(s.a->value, s.b->value, s.u);
}

}  // namespace engine
