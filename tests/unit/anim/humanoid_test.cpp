// People: the skeleton and its hit colliders, the hand-made clips on it, and
// the ragdoll that follows the animation while alive and falls when released.
#include <algorithm>
#include <cmath>

#include "engine/anim/Humanoid.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "tests/unit/anim/AnimTestScene.h"

using namespace animtest;
namespace hm = engine::humanoid;

namespace {

// Names are case-sensitive: "Idle" and "idle" are two entries, and the ground test gives them
// different limits.
const char* const kClips[] = {"Idle",  "idle",  "talking",   "walk",      "run",     "work",
                              "shoot", "kneel", "rifleidle", "riflewalk", "riflerun"};

struct People : AnimScene {
    // The scene owns the person. The reference holds until the test passes it to scene->destroy.
    Object& person(const std::string& tag = "body", Vec3 at = Vec3(0)) {
        Object& p = buildHumanoid(*scene, "person", HumanoidLook{}, tag);
        p.transform().setPosition(at);
        return p;
    }
    // The lowest point of both soles (heel or toe), world height.
    static float soleHeight(Object& p) {
        float low = INFINITY;
        // The points are in the lower leg's own space, 0.48 below its pivot, with the heel 0.08
        // behind and the toe 0.17 ahead. They tilt with the shin, so a foot tipped either way is
        // caught by one of the two.
        for (const char* leg : {hm::kLowerLegL, hm::kLowerLegR})
            for (Vec3 local : {Vec3(0, -0.48f, -0.08f), Vec3(0, -0.48f, 0.17f)})
                low = std::min(low, p.child(leg)->transform().transformPoint(local).y);
        return low;
    }
    // Looks at the colliders of all limbs, so it also notices a hand or a knee below the ground,
    // which soleHeight does not see.
    static float lowestCollider(Object& p) {
        float low = INFINITY;
        for (auto* c : p.getAllInChildren<Collider>()) low = std::min(low, c->worldBounds().min.y);
        return low;
    }
};

}  // namespace

TEST_F(People, EveryJointWithItsTaggedColliderBodyAndJoint) {
    for (const char* tag : {"body", "pedestrian"}) {
        SCOPED_TRACE(tag);
        Object& p = person(tag);
        for (const char* path : hm::kJoints) {
            SCOPED_TRACE(path);
            Object* j = p.child(path);
            ASSERT_NE(j, nullptr);
            // Compared as std::string, because comparing two const char* would compare addresses
            // and not the text.
            bool head = std::string(path) == hm::kHead;
            // The head keeps its own tag whatever the person's tag is, so a hit on it can be told
            // from a hit on the body.
            EXPECT_EQ(j->tag, head ? "head" : tag);
            EXPECT_EQ(j->getAll<Collider>().size(), 1u) << "one hit collider on the limb itself";
            auto* rb = j->get<Rigidbody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_TRUE(rb->isKinematic) << "alive: the animation moves the limb";
            EXPECT_GT(rb->mass, 0);
            // The hips are the top of the chain and have no joint. Each other limb is joined to
            // the Rigidbody of its parent transform, so the physics chain has the same shape as
            // the skeleton.
            bool isRoot = std::string(path) == hm::kHips;
            Joint* joint = j->get<Joint>();
            EXPECT_EQ(joint != nullptr, !isRoot) << "every limb hangs on the one above it";
            if (joint) {
                EXPECT_EQ(joint->connectedBody.get(), j->transform().parent()->object().get<Rigidbody>());
            }
            // The visible meshes below a limb carry no colliders of their own; with one, a limb
            // would have more than a single hit shape.
            for (auto* child : j->transform().children()) {
                if (child->object().get<MeshRenderer>()) {
                    EXPECT_TRUE(child->object().getAll<Collider>().empty());
                }
            }
        }
        EXPECT_NE(p.get<Ragdoll>(), nullptr);
        EXPECT_FALSE(p.get<Ragdoll>()->released());
        // The count matches the joint list exactly, so neither the root nor a mesh child adds a
        // body to the ragdoll.
        EXPECT_EQ(p.get<Ragdoll>()->bodies().size(), std::size(hm::kJoints));
        EXPECT_TRUE(p.getAll<Collider>().empty()) << "the root's own collider is the game's to add";
        scene->destroy(&p);
        frames(1, 0.02f);
    }
}

TEST_F(People, StandsAboutOnePointEightMetresOnItsOriginFacingForward) {
    Object& p = person();
    frames(1, 0.02f);
    float top = -INFINITY;
    for (auto* c : p.getAllInChildren<Collider>()) top = std::max(top, c->worldBounds().max.y);
    EXPECT_NEAR(top, 1.8f, 0.05f);
    EXPECT_NEAR(lowestCollider(p), 0, 0.04f);
    EXPECT_NEAR(soleHeight(p), 0, 0.01f);
    Vec3 nose = p.child(hm::kHead)->child("nose")->transform().position();
    EXPECT_GT(nose.z, 0.05f) << "the face looks along +Z";
    // With +Y up and the face along +Z, a left arm on -X means that the coordinates are
    // left-handed.
    EXPECT_LT(p.child(hm::kUpperArmL)->transform().position().x, 0) << "the left arm on -X";

    HumanoidLook small;
    small.height = 1.5f;
    small.hat = true;
    small.rifle = true;
    Object& child = buildHumanoid(*scene, "short", small);
    // The first person still stands in the scene, so the height is read from this one's own head
    // and not from a query of the world.
    float headTop = child.child(hm::kHead)->get<Collider>()->worldBounds().max.y;
    EXPECT_NEAR(headTop, 1.5f, 0.05f);
    // The hat hangs on the head and the rifle on the right lower arm, so each moves with its
    // joint.
    EXPECT_NE(child.child(hm::kHead)->child("hat"), nullptr);
    EXPECT_NE(child.child(hm::kLowerArmR)->child("rifle"), nullptr);
}

TEST_F(People, ClipsLoopWithoutASeamAndLeaveTheRootAlone) {
    Object& p = person();
    auto* anim = p.get<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->isPlaying()) << "nothing plays until the game asks";
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        const AnimationState* s = anim->state(name);
        ASSERT_NE(s, nullptr);
        const AnimationClip& c = *s->clip;
        EXPECT_EQ(c.wrapMode, WrapMode::Loop);
        EXPECT_GT(c.length, 0.3f);
        // The empty path is the root. A clip with a track for it would write the position on each
        // sample and fight with the code that walks the person along.
        EXPECT_EQ(c.track(""), nullptr) << "walking along the ground is the game's job";
        for (const char* joint : hm::kJoints) {
            const AnimationTrack* t = c.track(joint);
            ASSERT_NE(t, nullptr) << joint << " is keyed, so that any two clips blend joint for joint";
            // Samples the two ends of the cycle. The pose at the full length has to match the pose
            // at 0 to within half a degree, or the limb would snap at each wrap.
            Quat first = c.sampleRotation(*t, 0, {}), last = c.sampleRotation(*t, c.length, {});
            EXPECT_LT(angleBetween(first, last), 0.5f) << joint << " jumps where the loop closes";
        }
    }
}

TEST_F(People, FeetStayOnTheGroundThroughEveryClip) {
    struct Case {
        const char* clip;
        float lowest;   // lowest sole over the cycle: never far below the ground
        float highest;  // and, for the standing clips, never lifted off it
    };
    const Case cases[] = {
        {"Idle", -0.03f, 0.03f},    {"idle", -0.03f, 0.05f},      {"talking", -0.03f, 0.03f},
        {"work", -0.05f, 0.05f},    {"shoot", -0.04f, 0.04f},     {"rifleidle", -0.03f, 0.03f},
        {"walk", -0.06f, 0.06f},    {"riflewalk", -0.06f, 0.06f}, {"run", -0.1f, 0.08f},
        {"riflerun", -0.1f, 0.08f},
    };
    Object& p = person();
    auto* anim = p.get<Animation>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        anim->play(c.clip);
        AnimationState* s = anim->state(c.clip);
        float lowest = INFINITY, highestLow = -INFINITY;
        for (int i = 0; i <= 40; ++i) {
            // Sets the clock by hand and samples without running a frame, so the result does not
            // depend on frame times. The 41 steps take in both ends of the cycle.
            s->time = s->length() * i / 40;
            anim->sample();
            // This is the lower of the two feet, so a lifted foot does not count while the other
            // one stands.
            float sole = soleHeight(p);
            lowest = std::min(lowest, sole);
            highestLow = std::max(highestLow, sole);
        }
        EXPECT_GT(lowest, c.lowest) << "a foot sinks into the ground";
        // For a stride this asks only that a foot comes near the ground at some moment of the
        // cycle.
        EXPECT_LT(lowest, c.highest) << "the person floats";
        // Standing clips keep a foot down at every moment; the strides have flight.
        if (c.highest <= 0.05f) {
            EXPECT_LT(highestLow, c.highest) << "a standing person lifts off";
        }
    }
    // Kneeling is checked apart from the table, since the right knee is what touches the ground.
    anim->play("kneel");
    anim->sample();
    Vec3 knee = p.child(hm::kLowerLegR)->transform().position();
    EXPECT_LT(knee.y, 0.12f) << "down on the right knee";
    EXPECT_GT(lowestCollider(p), -0.05f);
    // A point 0.3 along the forearm from the elbow. It is turned into world space, so it rises
    // above the head only if the arm really points up.
    Vec3 handL = p.child(hm::kLowerArmL)->transform().transformPoint({0, -0.3f, 0});
    EXPECT_GT(handL.y, p.child(hm::kHead)->transform().position().y) << "hands up by the head";
}

// A stride never comes to a stop: the thighs swing through the contact and
// passing poses instead of easing to rest at each of them (the jerky,
// puppet-like walk of a clip eased into every key).
TEST_F(People, StridesSwingThroughEveryPoseWithoutStopping) {
    Object& p = person();
    auto* anim = p.get<Animation>();
    for (const char* name : {"walk", "run", "riflewalk", "riflerun"}) {
        SCOPED_TRACE(name);
        const AnimationClip& c = *anim->state(name)->clip;
        const AnimationTrack& thigh = *c.track(hm::kUpperLegL);
        const AnimationTrack& knee = *c.track(hm::kLowerLegL);
        float slowest = INFINITY;
        const int steps = 64;
        const float dt = c.length / steps;
        // The last step starts at 63/64 of the clip and looks a quarter step ahead, so no sample
        // reaches past the end and the wrap never enters the measure.
        for (int i = 0; i < steps; ++i) {
            float t = c.length * i / steps;
            // Degrees a second of the thigh and the knee together: at least one moves.
            float move =
                angleBetween(c.sampleRotation(thigh, t, {}), c.sampleRotation(thigh, t + dt * 0.25f, {})) +
                angleBetween(c.sampleRotation(knee, t, {}), c.sampleRotation(knee, t + dt * 0.25f, {}));
            // Turns the angle over a quarter step into degrees a second. For a clip of 1 s that
            // quarter is about 0.004 s, so the limit of 20 asks for roughly 0.08 degrees. Keeping
            // the minimum finds a single short stop that an average would hide.
            slowest = std::min(slowest, move / (dt * 0.25f));
        }
        EXPECT_GT(slowest, 20.f) << "the leg stops dead somewhere in the stride";
    }
}

TEST_F(People, CrossFadingBetweenPeoplesClipsRepeatedEveryFrame) {
    Object& p = person();
    auto* anim = p.get<Animation>();
    anim->play("walk");
    frames(10, 0.02f);
    for (int i = 0; i < 15; ++i) {  // 0.3 s of the game asking for "kneel" every frame
        // A repeated request for the same clip must let the running fade go on. If each call began
        // it again, the 0.25 s would never be over and "walk" would still be playing after the
        // loop.
        anim->crossFade("kneel", 0.25f);
        frames(1, 0.02f);
    }
    EXPECT_FALSE(anim->isPlaying("walk"));
    // Kneeling lowers the hips by 0.44 in their local position, so positions have to be blended as
    // well as rotations. The second loop checks the way back.
    EXPECT_NEAR(p.child(hm::kHips)->transform().localPosition().y, hm::kHipsHeight - 0.44f, 0.02f);
    for (int i = 0; i < 15; ++i) {
        anim->crossFade("Idle", 0.25f);
        frames(1, 0.02f);
    }
    EXPECT_NEAR(p.child(hm::kHips)->transform().localPosition().y, hm::kHipsHeight, 0.01f)
        << "the hips come back up with the new clip";
}

TEST_F(People, LivingPersonsCollidersFollowTheAnimation) {
    Object& p = person();
    auto* anim = p.get<Animation>();
    anim->play("walk");
    frames(13, 0.02f);  // about a quarter of a stride
    Collider* shin = p.child(hm::kLowerLegR)->get<Collider>();
    Vec3 before = shin->worldBounds().center();
    frames(12, 0.02f);
    Vec3 after = shin->worldBounds().center();
    EXPECT_GT(glm::length(after - before), 0.1f) << "the hit collider moves with the leg";
    auto& world = scene->system<PhysicsWorld>();
    // Shoots from 3 m in front straight back through the shin's new place, which shows that
    // physics queries see the moved collider too. The other leg may be in the way, but it has the
    // same tag.
    auto hit = world.raycast(after + Vec3(0, 0, 3), Vec3(0, 0, -1), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->tag, "body");
}

TEST_F(People, ReleasedRagdollComesToRestOnWhatIsBelow) {
    struct Case {
        const char* name;
        Vec3 groundCenter;
        Vec3 groundSize;
        Vec3 standAt;
    };
    // The top of the ground is at -0.5 + 1/2 = 0 and that of the roof at 2 + 4/2 = 4, and each
    // person starts standing exactly on it.
    const Case cases[] = {
        {"on the ground", {0, -0.5f, 0}, {20, 1, 20}, {0, 0, 0}},
        {"on a flat roof", {0, 2, 0}, {4, 4, 4}, {0.5f, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& ground = scene->create("ground");
        ground.transform().setPosition(c.groundCenter);
        ground.add<BoxCollider>().size = c.groundSize;
        const float top = c.groundCenter.y + c.groundSize.y / 2;

        Object& p = person("body", c.standAt);
        auto* anim = p.get<Animation>();
        anim->play("walk");
        // Walks for 0.4 s first, so that the fall starts from a pose in mid-stride and not from
        // the rest pose.
        frames(20, 0.02f);
        Object& hips = *p.child(hm::kHips);
        float startHeight = hips.transform().position().y;
        auto* ragdoll = p.get<Ragdoll>();
        ragdoll->setKinematic(false);  // death: the animation keeps playing, physics takes over
        // The push goes backward, as the person faces +Z, and acts 0.3 above the spine's pivot, so
        // it tips the body over as well as moving it.
        ragdoll->addImpulse(p.child(hm::kSpine)->transform().position() + Vec3(0, 0.3f, 0), Vec3(0, 0, -25));
        frames(300, 0.02f);  // 6 s

        float rest = hips.transform().position().y;
        EXPECT_LT(rest, startHeight - 0.5f) << "the body fell";
        EXPECT_GT(rest, top) << "and lies on top, not through it";
        EXPECT_GT(lowestCollider(p), top - 0.08f) << "no limb sinks through";
        // Each limb is checked by itself, since one could still be twitching while the hips lie
        // still.
        for (auto* rb : ragdoll->bodies()) {
            EXPECT_FALSE(rb->isKinematic);
            EXPECT_LT(glm::length(rb->velocity()), 0.15f) << rb->object().name << " has come to rest";
        }
        // Knees fold backward only, elbows forward only.
        for (const char* path : {hm::kLowerLegL, hm::kLowerLegR, hm::kLowerArmL, hm::kLowerArmR}) {
            // Wrapped to ±180 so that a turn of 350 degrees reads as the -10 it is. Knees bend
            // toward positive x and elbows toward negative, with 15 degrees of slack the other
            // way.
            float bend = wrapAngle180(eulerFromQuat(p.child(path)->transform().localRotation()).x);
            bool knee = std::string(path).find("Leg") != std::string::npos;
            if (knee)
                EXPECT_GT(bend, -15) << path << " folds the wrong way";
            else
                EXPECT_LT(bend, 15) << path << " folds the wrong way";
        }
        // Clears both away, so that the next case meets only its own ground and person.
        scene->destroy(&p);
        scene->destroy(&ground);
        frames(1, 0.02f);
    }
}

TEST_F(People, DeadBodyTemplateFallsFromItsFirstStep) {
    registerTemplate("TestDeadBody", [](Scene& s) -> Object& {
        Object& body = buildHumanoid(s, "deadBody", HumanoidLook{}, "pedestrian");
        // Set inside the builder, so the flag is in place before instantiate returns the body.
        body.get<Ragdoll>()->kinematicOnAwake = false;
        return body;
    });
    Object& ground = scene->create("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {20, 1, 20};
    Object& body = scene->instantiate("TestDeadBody", Vec3(0), Quat(1, 0, 0, 0));
    // Checked before any frame has run: the limbs are free from the start, without a call to
    // setKinematic.
    for (auto* rb : body.get<Ragdoll>()->bodies()) EXPECT_FALSE(rb->isKinematic);
    frames(150, 0.02f);
    EXPECT_LT(body.child(hm::kHips)->transform().position().y, 0.45f) << "it lies on the ground";
    EXPECT_GT(lowestCollider(body), -0.08f);
}
