#pragma once
// The joints one player animates and the blend of several clips into one
// pose. Shared by Animation and Animator; not used by game code.
//
// Each frame: beginPose(), then addClip() for every clip that has weight
// (and addHeld() for a pose frozen at a cross-fade's start), then applyPose().
// Weights are blended linearly; rotations by slerp. A joint whose weights add
// up to less than 1 takes the rest for the remainder from the pose it had when
// it was first bound (its rest pose). A joint that a clip moved last frame and
// no clip moves now goes back to its rest pose; joints no clip ever touched are
// left to whoever else moves them.
//
// While the figure's ragdoll is released, physics moves the limbs and the
// pose is not written.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
class Transform;
class Ragdoll;

class PoseRig {
public:
    // The joint index of each of the clip's tracks (-1 where its path finds
    // no joint below `root`). Paths are resolved once per clip.
    const std::vector<int>& bind(Object& root, const std::shared_ptr<const AnimationClip>& clip);
    // Forgets every binding (after the figure's hierarchy changed).
    void reset();

    void beginPose();
    void addClip(const AnimationClip& clip, const std::vector<int>& joints, float localTime, float weight);
    // Freezes the current pose of every bound joint, to fade it out later.
    void captureHeld();
    void addHeld(float weight);
    void applyPose();

    int jointCount() const { return static_cast<int>(joints_.size()); }

private:
    struct Joint {
        std::string path;
        std::weak_ptr<Object> object;
        Transform* transform = nullptr;  // valid while `object` has not expired
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 heldPosition{0};
        Quat heldRotation{1, 0, 0, 0};
        // This frame's blend.
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
        bool positionPosed = false;  // written last frame
        bool rotationPosed = false;
    };
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;  // kept so that its address is never reused
        std::vector<int> joints;
    };
    int jointFor(Object& root, const std::string& path);
    static Transform* resolve(Object& root, const std::string& path);
    Transform* live(Joint& j) const;
    static void blendPosition(Joint& j, const Vec3& p, float w);
    static void blendRotation(Joint& j, const Quat& q, float w);

    bool ragdollHolds(Object& root);

    std::vector<Joint> joints_;
    std::vector<Binding> bindings_;
    Object* root_ = nullptr;
    Ref<Ragdoll> ragdoll_;
};

// Events of `clip` that a playhead passes going forward from `from` to `to`
// (seconds since the clip started, not wrapped), in the order it meets them.
// `includeFrom` also takes events exactly at `from` (a clip just started).
void crossedEvents(const AnimationClip& clip, WrapMode wrap, float from, float to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out);

// Calls the event's operation on every active, enabled component of `target`
// that has one of that name; false when none has.
bool sendAnimationEvent(Object& target, const AnimationEvent& event);

// Keeps a looping playhead's time small (floats lose precision over hours of
// play) by taking whole periods off it; returns the amount taken off.
float rebaseLoopTime(float time, float period);

}  // namespace engine
