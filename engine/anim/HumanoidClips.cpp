// The people's clips, keyed by hand. Every key sets all eleven joints (so any
// two clips blend joint for joint) and the hips' height.
//
// Reading the numbers (Euler degrees: x pitch, y yaw, z roll, local to the
// parent joint; rest = standing straight, arms down):
// - a hanging limb (arm, leg) swings forward with negative x, back with positive x;
// - an upright part (spine, head) leans forward / looks down with positive x;
// - positive z swings a hanging limb towards +X, the person's right, so a left
//   arm or leg goes out sideways with negative z and a right one with positive z;
// - knees fold with positive x, elbows with negative x;
// - positive y turns to the right.
// The root never moves: walking along the ground is the game's job.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Humanoid.h"

namespace engine {
namespace {

using namespace humanoid;

struct Pose {
    Vec3 hips{0}, spine{0}, head{0};
    Vec3 upperArmL{0}, lowerArmL{0}, upperArmR{0}, lowerArmR{0};
    Vec3 upperLegL{0}, lowerLegL{0}, upperLegR{0}, lowerLegR{0};
    Vec3 hipsOffset{0};  // from the standing hips position, metres
};

void key(AnimationClip& c, float t, const Pose& p) {
    c.move(kHips, t, Vec3(0, kHipsHeight, 0) + p.hipsOffset);
    c.rotate(kHips, t, p.hips);
    c.rotate(kSpine, t, p.spine);
    c.rotate(kHead, t, p.head);
    c.rotate(kUpperArmL, t, p.upperArmL);
    c.rotate(kLowerArmL, t, p.lowerArmL);
    c.rotate(kUpperArmR, t, p.upperArmR);
    c.rotate(kLowerArmR, t, p.lowerArmR);
    c.rotate(kUpperLegL, t, p.upperLegL);
    c.rotate(kLowerLegL, t, p.lowerLegL);
    c.rotate(kUpperLegR, t, p.upperLegR);
    c.rotate(kLowerLegR, t, p.lowerLegR);
}

// The pose with left and right exchanged (for the second half of a stride).
Pose mirrored(const Pose& p) {
    auto m = [](Vec3 e) { return Vec3(e.x, -e.y, -e.z); };
    Pose q = p;
    q.hips = m(p.hips);
    q.spine = m(p.spine);
    q.head = m(p.head);
    q.upperArmL = m(p.upperArmR);
    q.lowerArmL = m(p.lowerArmR);
    q.upperArmR = m(p.upperArmL);
    q.lowerArmR = m(p.lowerArmL);
    q.upperLegL = m(p.upperLegR);
    q.lowerLegL = m(p.lowerLegR);
    q.upperLegR = m(p.upperLegL);
    q.lowerLegR = m(p.lowerLegL);
    q.hipsOffset = Vec3(-p.hipsOffset.x, p.hipsOffset.y, p.hipsOffset.z);
    return q;
}

AnimationClip loop(const char* name, float length) {
    return AnimationClip(name, length, WrapMode::Loop, Interpolation::Smooth);
}

// The pose on the smooth closed curve through `keys` (Catmull-Rom), `u` in
// [0, 1) of the whole cycle: limbs keep moving through every key pose instead
// of stopping at it.
Pose onCycle(const std::vector<Pose>& keys, float u) {
    const int n = static_cast<int>(keys.size());
    float x = u * static_cast<float>(n);
    int i = static_cast<int>(x) % n;
    float t = x - static_cast<float>(static_cast<int>(x));
    const Pose& p0 = keys[(i + n - 1) % n];
    const Pose& p1 = keys[i];
    const Pose& p2 = keys[(i + 1) % n];
    const Pose& p3 = keys[(i + 2) % n];
    auto cr = [t](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        float t2 = t * t, t3 = t2 * t;
        return 0.5f * (2.f * b + (c - a) * t + (2.f * a - 5.f * b + 4.f * c - d) * t2 +
                       (3.f * b - a - 3.f * c + d) * t3);
    };
    Pose q;
    q.hips = cr(p0.hips, p1.hips, p2.hips, p3.hips);
    q.spine = cr(p0.spine, p1.spine, p2.spine, p3.spine);
    q.head = cr(p0.head, p1.head, p2.head, p3.head);
    q.upperArmL = cr(p0.upperArmL, p1.upperArmL, p2.upperArmL, p3.upperArmL);
    q.lowerArmL = cr(p0.lowerArmL, p1.lowerArmL, p2.lowerArmL, p3.lowerArmL);
    q.upperArmR = cr(p0.upperArmR, p1.upperArmR, p2.upperArmR, p3.upperArmR);
    q.lowerArmR = cr(p0.lowerArmR, p1.lowerArmR, p2.lowerArmR, p3.lowerArmR);
    q.upperLegL = cr(p0.upperLegL, p1.upperLegL, p2.upperLegL, p3.upperLegL);
    q.lowerLegL = cr(p0.lowerLegL, p1.lowerLegL, p2.lowerLegL, p3.lowerLegL);
    q.upperLegR = cr(p0.upperLegR, p1.upperLegR, p2.upperLegR, p3.upperLegR);
    q.lowerLegR = cr(p0.lowerLegR, p1.lowerLegR, p2.lowerLegR, p3.lowerLegR);
    q.hipsOffset = cr(p0.hipsOffset, p1.hipsOffset, p2.hipsOffset, p3.hipsOffset);
    return q;
}

// A stride through four poses (contact, passing, the other contact, passing),
// the second half mirrored from the first. Sixteen keys on the smooth curve
// through them, played at constant speed between keys, so a leg swings
// through without the stop at every pose that easing into each key gave.
constexpr int kStrideKeys = 16;

AnimationClip cycle(const char* name, float length, const std::vector<Pose>& keys) {
    AnimationClip c(name, length, WrapMode::Loop, Interpolation::Linear);
    for (int i = 0; i < kStrideKeys; ++i) {
        float u = static_cast<float>(i) / kStrideKeys;
        key(c, length * u, onCycle(keys, u));
    }
    key(c, length, keys.front());
    return c;
}

AnimationClip stride(const char* name, float length, const Pose& contact, const Pose& passing) {
    return cycle(name, length, {contact, passing, mirrored(contact), mirrored(passing)});
}

// --- standing ----------------------------------------------------------------------------

// Standing easy, arms a little away from the body, feet a little apart.
Pose standing() {
    Pose p;
    p.upperArmL = {2, 0, -6};
    p.upperArmR = {2, 0, 6};
    p.lowerArmL = p.lowerArmR = {-10, 0, 0};
    p.upperLegL = {0, 0, -3};
    p.upperLegR = {0, 0, 3};
    return p;
}

// Breathing and a slow sway from side to side over `period` seconds; the
// legs roll against the hips so that the feet stay planted.
AnimationClip breathing(const char* name, float period, const Pose& base, float sway) {
    AnimationClip c = loop(name, period);
    for (int i = 0; i < 2; ++i) {
        float s = i == 0 ? 1.f : -1.f;
        Pose p = base;
        p.hips += Vec3(0, 0, sway * s);
        p.upperLegL += Vec3(0, 0, -sway * s);
        p.upperLegR += Vec3(0, 0, -sway * s);
        p.spine += Vec3(i == 0 ? 1.5f : -0.5f, 0, -1.2f * sway * s);  // breath in: chest up
        p.head += Vec3(i == 0 ? -1.f : 1.f, 3 * s, 0.4f * sway * s);
        p.upperArmL += Vec3(0, 0, i == 0 ? -1.5f : 0);
        p.upperArmR += Vec3(0, 0, i == 0 ? 1.5f : 0);
        p.hipsOffset.y = i == 0 ? 0.f : -0.004f;
        key(c, period * 0.5f * i, p);
    }
    return c.closeLoop();
}

AnimationClip idleClip() {
    return breathing("Idle", 4, standing(), 1.2f);
}

// The civilians' idle: weight on the right leg, hands clasped in front.
AnimationClip relaxedIdleClip() {
    Pose p = standing();
    p.hips = {0, 4, 3};
    p.hipsOffset = {0.03f, -0.01f, 0};
    p.upperLegR = {0, 0, -2};
    p.upperLegL = {-6, 0, -5};
    p.lowerLegL = {10, 0, 0};
    p.spine = {1, -3, -4};
    p.upperArmL = {-18, 20, -4};
    p.lowerArmL = {-55, 0, 28};
    p.upperArmR = {-18, -20, 4};
    p.lowerArmR = {-55, 0, -28};
    return breathing("idle", 5, p, 0.8f);
}

// Two people chatting: the right hand makes a point, the left opens, the head nods.
AnimationClip talkingClip() {
    AnimationClip c = loop("talking", 2.4f);
    Pose a = standing();
    a.spine = {2, -4, 0};
    a.upperArmR = {-30, 0, 12};
    a.lowerArmR = {-65, 20, 0};
    a.upperArmL = {-8, 0, -8};
    a.lowerArmL = {-30, 0, 0};
    a.head = {3, 6, 0};
    Pose b = a;  // hand out, a nod
    b.upperArmR = {-42, 15, 20};
    b.lowerArmR = {-45, 35, 0};
    b.head = {11, 4, -2};
    b.spine = {4, -2, 1};
    Pose c2 = a;  // both hands open, looking across
    c2.upperArmR = {-28, -5, 18};
    c2.lowerArmR = {-75, 0, 0};
    c2.upperArmL = {-30, 10, -22};
    c2.lowerArmL = {-60, -30, 0};
    c2.head = {0, -8, 2};
    c2.spine = {1, 5, 0};
    Pose d = a;  // a second nod
    d.head = {9, 0, 0};
    d.upperArmR = {-36, 8, 14};
    d.lowerArmR = {-58, 25, 0};
    key(c, 0, a);
    key(c, 0.6f, b);
    key(c, 1.2f, c2);
    key(c, 1.8f, d);
    key(c, 2.4f, a);
    return c;
}

// --- moving --------------------------------------------------------------------------------

// Walking, one stride a second: legs and opposite arms swing, the hips turn
// into the stride and bob.
AnimationClip walkClip() {
    Pose contact;  // left heel down in front, right toes pushing off behind
    contact.hips = {0, 5, 0};
    contact.spine = {4, -8, 0};
    contact.head = {-2, 3, 0};
    contact.upperLegL = {-25, 0, -2};
    contact.lowerLegL = {5, 0, 0};
    contact.upperLegR = {20, 0, 2};
    contact.lowerLegR = {25, 0, 0};
    contact.upperArmL = {18, 0, -5};
    contact.lowerArmL = {-12, 0, 0};
    contact.upperArmR = {-20, 0, 5};
    contact.lowerArmR = {-28, 0, 0};
    contact.hipsOffset = {0, -0.025f, 0};
    Pose passing;  // left leg under the body, right leg swinging through
    passing.spine = {4, 0, 0};
    passing.upperLegL = {-2, 0, -2};
    passing.lowerLegL = {6, 0, 0};
    passing.upperLegR = {-12, 0, 2};
    passing.lowerLegR = {55, 0, 0};
    passing.upperArmL = {0, 0, -5};
    passing.lowerArmL = {-15, 0, 0};
    passing.upperArmR = {0, 0, 5};
    passing.lowerArmR = {-15, 0, 0};
    passing.hipsOffset = {0, 0.01f, 0};
    return stride("walk", 1.0f, contact, passing);
}

// Running: bigger, quicker strides, elbows bent, leaning into it.
AnimationClip runClip() {
    Pose contact;
    contact.hips = {6, 8, 0};
    contact.spine = {10, -12, 0};
    contact.head = {-12, 4, 0};
    contact.upperLegL = {-50, 0, -2};
    contact.lowerLegL = {20, 0, 0};
    contact.upperLegR = {28, 0, 2};
    contact.lowerLegR = {60, 0, 0};
    contact.upperArmL = {38, 0, -8};
    contact.lowerArmL = {-75, 0, 0};
    contact.upperArmR = {-48, 0, 8};
    contact.lowerArmR = {-100, 0, 0};
    contact.hipsOffset = {0, -0.06f, 0};
    Pose flight;
    flight.hips = {6, 0, 0};
    flight.spine = {10, 0, 0};
    flight.head = {-12, 0, 0};
    flight.upperLegL = {-5, 0, -2};
    flight.lowerLegL = {30, 0, 0};
    flight.upperLegR = {-35, 0, 2};
    flight.lowerLegR = {105, 0, 0};
    flight.upperArmL = {5, 0, -8};
    flight.lowerArmL = {-85, 0, 0};
    flight.upperArmR = {-8, 0, 8};
    flight.lowerArmR = {-90, 0, 0};
    flight.hipsOffset = {0, 0.01f, 0};
    return stride("run", 0.66f, contact, flight);
}

// --- at work -------------------------------------------------------------------------------

// Bent over a workbench, the right hand hammering, the left holding the piece.
AnimationClip workClip() {
    AnimationClip c = loop("work", 1.2f);
    Pose base;
    base.hips = {15, 0, 0};
    base.spine = {35, 0, 0};
    base.head = {-18, 0, 0};
    base.upperLegL = {-30, 0, -4};
    base.upperLegR = {-30, 0, 4};
    base.lowerLegL = base.lowerLegR = {30, 0, 0};
    base.upperArmL = {-50, 15, -5};
    base.lowerArmL = {-35, 0, 0};
    base.hipsOffset = {0, -0.035f, -0.05f};
    Pose raised = base;
    raised.upperArmR = {-105, 0, 12};
    raised.lowerArmR = {-75, 0, 0};
    raised.spine = {33, 5, 0};
    Pose strike = base;
    strike.upperArmR = {-45, -5, 6};
    strike.lowerArmR = {-22, 0, 0};
    strike.spine = {38, -3, 0};
    strike.head = {-16, -2, 0};
    strike.upperArmL = {-50, 15, -5};
    strike.lowerArmL = {-33, 0, 0};
    Pose rebound = strike;
    rebound.upperArmR = {-58, -3, 8};
    rebound.lowerArmR = {-35, 0, 0};
    key(c, 0, raised);
    key(c, 0.35f, strike);
    key(c, 0.45f, rebound);
    key(c, 0.8f, raised);
    key(c, 1.2f, raised);
    return c;
}

// Standing aim, both hands on the gun held out at eye height, the chest
// turned a little to the right; a recoil kick pushes arms, chest and head up
// and back, then settles.
AnimationClip shootClip() {
    AnimationClip c = loop("shoot", 0.6f);
    Pose aim;
    aim.spine = {4, 25, 0};
    aim.head = {6, -25, 0};
    aim.upperArmR = {-77, -10, -29};
    aim.lowerArmR = {-8, 32, 0};
    aim.upperArmL = {-67, 3, 5};
    aim.lowerArmL = {-31, 0, 0};
    aim.upperLegL = {-12, 0, -4};
    aim.lowerLegL = {8, 0, 0};
    aim.upperLegR = {8, 0, 5};
    aim.lowerLegR = {4, 0, 0};
    aim.hipsOffset = {0, -0.01f, 0};
    Pose kick = aim;
    kick.upperArmR.x -= 10;
    kick.upperArmL.x -= 10;
    kick.lowerArmL.x -= 6;
    kick.spine.x -= 4;
    kick.head.x -= 4;
    key(c, 0, aim);
    key(c, 0.05f, kick);
    key(c, 0.25f, aim);
    key(c, 0.6f, aim);
    return c;
}

// Down on the right knee, hands laced behind the head like a hostage; a
// slight shiver of breath.
AnimationClip kneelClip() {
    AnimationClip c = loop("kneel", 3);
    Pose p;
    p.hipsOffset = {0, -0.44f, 0};
    p.spine = {6, 0, 0};
    p.head = {14, 0, 0};
    p.upperLegL = {-88, 0, -4};  // left thigh forward, foot planted in front
    p.lowerLegL = {88, 0, 0};
    p.upperLegR = {-5, 0, 3};  // right thigh down to the knee on the ground
    p.lowerLegR = {92, 0, 0};  // shin flat behind
    p.upperArmL = {-15, 0, -165};
    p.lowerArmL = {0, 0, -118};
    p.upperArmR = {-15, 0, 165};
    p.lowerArmR = {0, 0, 118};
    Pose q = p;
    q.spine = {8, 0, 0};
    q.head = {16, 2, 0};
    q.hipsOffset.y = -0.445f;
    key(c, 0, p);
    key(c, 1.5f, q);
    key(c, 3, p);
    return c;
}

// --- with a rifle ----------------------------------------------------------------------------

// Arms holding a rifle across the body at the low ready: the right hand on
// the grip by the hip, the left hand forward under the barrel.
// (Angles found by fitting the hands to the rifle with the chest turned 15
// degrees to the right.)
void holdRifleLow(Pose& p) {
    p.upperArmR = {-14, -22, 1};
    p.lowerArmR = {-47, -23, 0};
    p.upperArmL = {-36, 4, 13};
    p.lowerArmL = {-5, 1, 0};
}

AnimationClip rifleIdleClip() {
    Pose p = standing();
    holdRifleLow(p);
    p.spine = {2, 15, 0};
    p.head = {0, -12, 0};
    AnimationClip c = breathing("rifleidle", 4, p, 1.0f);
    return c;
}

AnimationClip rifleWalkClip() {
    AnimationClip walk = walkClip();
    AnimationClip c("riflewalk", walk.length, WrapMode::Loop, Interpolation::Linear);
    // The legs of the walk; the arms stay on the rifle, rocking a little with the stride.
    for (int i = 0; i <= kStrideKeys; ++i) {
        float t = walk.length * static_cast<float>(i) / kStrideKeys;
        Pose p;
        auto at = [&](const char* path) {
            return eulerFromQuat(walk.sampleRotation(*walk.track(path), t, Quat(1, 0, 0, 0)));
        };
        auto wrap = [](Vec3 e) { return Vec3(wrapAngle180(e.x), wrapAngle180(e.y), wrapAngle180(e.z)); };
        p.hips = wrap(at(kHips));
        p.upperLegL = wrap(at(kUpperLegL));
        p.lowerLegL = wrap(at(kLowerLegL));
        p.upperLegR = wrap(at(kUpperLegR));
        p.lowerLegR = wrap(at(kLowerLegR));
        p.hipsOffset =
            walk.samplePosition(*walk.track(kHips), t, Vec3(0, kHipsHeight, 0)) - Vec3(0, kHipsHeight, 0);
        p.spine = {4, 15 - p.hips.y, 0};  // the chest stays turned to the rifle
        p.head = {-1, -12, 0};
        holdRifleLow(p);
        float rock =
            -std::cos(4 * 3.14159265f * t / walk.length);  // up at each passing, down at each contact
        p.upperArmR.x += 3 * rock;
        p.upperArmL.x += 3 * rock;
        key(c, t, p);
    }
    return c;
}

AnimationClip rifleRunClip() {
    Pose contact;
    contact.hips = {8, 6, 0};
    contact.spine = {12, 4, 0};
    contact.head = {-14, -8, 0};
    contact.upperLegL = {-48, 0, -2};
    contact.lowerLegL = {20, 0, 0};
    contact.upperLegR = {26, 0, 2};
    contact.lowerLegR = {60, 0, 0};
    contact.hipsOffset = {0, -0.06f, 0};
    // The rifle carried high across the chest, muzzle up and to the left.
    contact.upperArmR = {-12, -21, 14};
    contact.lowerArmR = {-98, -21, 0};
    contact.upperArmL = {-37, 6, 15};
    contact.lowerArmL = {-70, 8, 0};
    Pose flight = contact;
    flight.hips = {8, 0, 0};
    flight.spine = {12, 10, 0};
    flight.upperLegL = {-5, 0, -2};
    flight.lowerLegL = {30, 0, 0};
    flight.upperLegR = {-33, 0, 2};
    flight.lowerLegR = {100, 0, 0};
    flight.hipsOffset = {0, 0.01f, 0};
    flight.upperArmR.x -= 4;
    flight.upperArmL.x -= 4;
    // Mirroring would swap the hands on the rifle: key the second half by hand.
    auto legsMirrored = [](const Pose& p) {
        Pose m = mirrored(p);
        m.upperArmL = p.upperArmL;
        m.lowerArmL = p.lowerArmL;
        m.upperArmR = p.upperArmR;
        m.lowerArmR = p.lowerArmR;
        m.spine = {p.spine.x, p.hips.y + p.spine.y - m.hips.y, 0};  // the chest keeps facing the same way
        m.head = p.head;
        return m;
    };
    return cycle("riflerun", 0.66f, {contact, flight, legsMirrored(contact), legsMirrored(flight)});
}

}  // namespace

void addHumanoidClips(Animation& a) {
    // Made once and shared by every person (clips are read-only once added).
    static const std::vector<std::shared_ptr<const AnimationClip>> clips = [] {
        std::vector<std::shared_ptr<const AnimationClip>> v;
        for (AnimationClip (*make)() : {idleClip, relaxedIdleClip, talkingClip, walkClip, runClip, workClip,
                                        shootClip, kneelClip, rifleIdleClip, rifleWalkClip, rifleRunClip})
            v.push_back(std::make_shared<const AnimationClip>(make()));
        return v;
    }();
    for (auto& c : clips) a.addClip(c);
}

}  // namespace engine
