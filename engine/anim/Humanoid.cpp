#include "engine/anim/Humanoid.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace engine {
namespace {

using Shape = MeshRenderer::Shape;

// Proportions of the standard 1.8 m figure (metres, local to the parent joint).
constexpr Vec3 kHipsAt{0, humanoid::kHipsHeight, 0};
constexpr Vec3 kSpineAt{0, 0.08f, 0};
constexpr Vec3 kHeadAt{0, 0.48f, 0};
constexpr float kShoulderX = 0.24f, kShoulderY = 0.40f;
constexpr float kUpperArm = 0.29f;  // shoulder to elbow
constexpr float kHipX = 0.1f, kHipY = -0.06f;
constexpr float kUpperLeg = 0.44f;  // hip to knee

// Limb masses in kilograms (about 72 kg in all).
constexpr float kHipsMass = 12, kSpineMass = 20, kHeadMass = 5;
constexpr float kUpperArmMass = 2.5f, kLowerArmMass = 2, kUpperLegMass = 8, kLowerLegMass = 5;

class Builder {
public:
    Builder(Scene& s, const HumanoidLook& l, const std::string& tag) : scene_(s), look_(l), tag_(tag) {}

    // A joint of the skeleton: an empty object at its pivot, tagged for its collider.
    Object& joint(Object& parent, const char* name, Vec3 at, const std::string& tag) {
        Object& o = scene_.create(name, &parent);
        o.transform().setLocalPosition(at);
        o.tag = tag;
        return o;
    }
    Object& limb(Object& parent, const char* name, Vec3 at) { return joint(parent, name, at, tag_); }

    // A visible part below a joint; `size` in metres (capsules: diameter x length x diameter).
    Object& part(Object& joint, const char* name, Shape shape, Vec3 at, Vec3 size, Color color,
                 Vec3 euler = Vec3(0)) {
        Object& o = scene_.create(name, &joint);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        bool tall = shape == Shape::Capsule || shape == Shape::Cylinder;  // unit shapes are 2 tall
        o.transform().setLocalScale(tall ? Vec3(size.x, size.y / 2, size.z) : size);
        auto& m = o.add<MeshRenderer>();
        m.shape = shape;
        m.color = color;
        return o;
    }
    // A small detail (a face's features, a thumb, a sole): seen, but too small
    // to change the figure's shadow, so it stays out of the shadow map's draws.
    Object& detail(Object& joint, const char* name, Shape shape, Vec3 at, Vec3 size, Color color,
                   Vec3 euler = Vec3(0)) {
        Object& o = part(joint, name, shape, at, size, color, euler);
        o.get<MeshRenderer>()->castShadows = false;
        return o;
    }
    Object& named(Object& joint, const char* name, const char* mesh, Vec3 at, Vec3 euler) {
        Object& o = scene_.create(name, &joint);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        auto& m = o.add<MeshRenderer>();
        m.shape = Shape::Named;
        m.meshName = mesh;
        return o;
    }

    // --- physics of one limb ----------------------------------------------------------
    static Rigidbody& body(Object& o, float mass) {
        auto& rb = o.add<Rigidbody>();
        rb.mass = mass;
        // Kinematic or not is the ragdoll's call when it wakes (kinematicOnAwake):
        // a living person follows its animation, a dead-body template falls at once.
        rb.drag = 0.05f;
        rb.angularDrag = 0.4f;  // a limp body settles instead of spinning on
        return rb;
    }
    static void capsule(Object& o, float radius, float length, Vec3 center) {
        auto& c = o.add<CapsuleCollider>();
        c.radius = radius;
        c.height = length;
        c.direction = 1;
        c.center = center;
    }
    static void box(Object& o, Vec3 size, Vec3 center) {
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.center = center;
    }
    // A ball joint at the limb's pivot, twisting about the bone (`axis`, local).
    static void ball(Object& o, Rigidbody& parent, Vec3 axis, float twist, float swing1, float swing2) {
        auto& j = o.add<CharacterJoint>();
        j.connectedBody = &parent;
        j.anchor = Vec3(0);
        j.axis = axis;
        j.twistLimit = twist;
        j.swingLimit1 = swing1;
        j.swingLimit2 = swing2;
    }
    // A knee or an elbow: bends about the limb's X axis only, within [minDeg, maxDeg].
    static void hinge(Object& o, Rigidbody& parent, float minDeg, float maxDeg) {
        auto& j = o.add<HingeJoint>();
        j.connectedBody = &parent;
        j.anchor = Vec3(0);
        j.axis = Vec3(1, 0, 0);
        j.useLimits = true;
        j.minAngle = minDeg;
        j.maxAngle = maxDeg;
    }

    // --- the figure ----------------------------------------------------------------------
    Object& build(const std::string& name) {
        Object& root = scene_.create(name);
        root.transform().setLocalScale(Vec3(look_.height > 0 ? look_.height / 1.8f : 1.f));
        Object& hips = buildHips(root);
        Object& spine = buildSpine(hips);
        buildHead(spine);
        buildArm(spine, -1);
        buildArm(spine, +1);
        buildLeg(hips, -1);
        buildLeg(hips, +1);
        root.add<Ragdoll>();
        addHumanoidClips(root.add<Animation>());
        return root;
    }

private:
    Object& buildHips(Object& root) {
        Object& hips = limb(root, "Hips", kHipsAt);
        part(hips, "pelvis", Shape::Box, {0, -0.02f, 0}, {0.34f, 0.2f, 0.21f}, look_.pants);
        part(hips, "belt", Shape::Box, {0, 0.07f, 0}, {0.345f, 0.04f, 0.215f}, darker(look_.pants, 0.6f));
        box(hips, {0.32f, 0.2f, 0.2f}, {0, -0.02f, 0});
        hipsBody_ = &body(hips, kHipsMass);
        return hips;
    }

    Object& buildSpine(Object& hips) {
        Object& spine = limb(hips, "Spine", kSpineAt);
        part(spine, "belly", Shape::Box, {0, 0.1f, 0}, {0.33f, 0.22f, 0.2f}, look_.shirt);
        part(spine, "chest", Shape::Box, {0, 0.32f, 0}, {0.38f, 0.24f, 0.22f}, look_.shirt);
        part(spine, "neck", Shape::Cylinder, {0, 0.46f, 0}, {0.09f, 0.08f, 0.09f}, look_.skin);
        box(spine, {0.36f, 0.44f, 0.22f}, {0, 0.22f, 0});
        spineBody_ = &body(spine, kSpineMass);
        ball(spine, *hipsBody_, {0, 1, 0}, 20, 25, 25);
        return spine;
    }

    void buildHead(Object& spine) {
        Object& head = joint(spine, "Head", kHeadAt, "head");
        // Through the scope at a hundred metres the head is a few dozen pixels
        // across: the hairline, dark brows, the eyes and the ears are what make
        // it read as a face rather than a ball.
        part(head, "face", Shape::Sphere, {0, 0.13f, 0}, {0.19f, 0.245f, 0.215f}, look_.skin);
        detail(head, "jaw", Shape::Sphere, {0, 0.065f, 0.02f}, {0.15f, 0.11f, 0.16f}, look_.skin);
        part(head, "hair", Shape::Sphere, {0, 0.195f, -0.018f}, {0.205f, 0.165f, 0.225f}, look_.hair);
        detail(head, "fringe", Shape::Box, {0, 0.235f, 0.075f}, {0.15f, 0.05f, 0.06f}, look_.hair,
               {-20, 0, 0});
        if (look_.longHair)
            part(head, "hairBack", Shape::Box, {0, 0.09f, -0.075f}, {0.18f, 0.2f, 0.07f}, look_.hair);
        detail(head, "nose", Shape::Box, {0, 0.12f, 0.11f}, {0.03f, 0.05f, 0.035f},
               darker(look_.skin, 0.93f));
        const Color white{0.92f, 0.92f, 0.9f, 1}, iris{0.07f, 0.05f, 0.04f, 1};
        const Color lips = Color{look_.skin.r * 0.75f, look_.skin.g * 0.45f, look_.skin.b * 0.45f, 1};
        for (float side : {-1.f, 1.f}) {
            bool l = side < 0;
            detail(head, l ? "eye.L" : "eye.R", Shape::Sphere, {0.038f * side, 0.15f, 0.092f},
                   {0.034f, 0.024f, 0.02f}, white);
            detail(head, l ? "pupil.L" : "pupil.R", Shape::Sphere, {0.038f * side, 0.15f, 0.101f},
                   {0.016f, 0.018f, 0.008f}, iris);
            detail(head, l ? "brow.L" : "brow.R", Shape::Box, {0.04f * side, 0.178f, 0.095f},
                   {0.045f, 0.012f, 0.015f}, darker(look_.hair, 0.8f), {0, 0, -8 * side});
            detail(head, l ? "ear.L" : "ear.R", Shape::Sphere, {0.098f * side, 0.135f, -0.005f},
                   {0.025f, 0.055f, 0.04f}, darker(look_.skin, 0.92f));
        }
        detail(head, "mouth", Shape::Box, {0, 0.072f, 0.095f}, {0.05f, 0.012f, 0.012f}, lips);
        if (look_.hat) {
            part(head, "hat", Shape::Cylinder, {0, 0.27f, -0.01f}, {0.22f, 0.1f, 0.24f}, look_.hatColor);
            part(head, "brim", Shape::Cylinder, {0, 0.23f, 0.02f}, {0.3f, 0.015f, 0.32f}, look_.hatColor);
        }
        capsule(head, 0.11f, 0.26f, {0, 0.13f, 0});
        body(head, kHeadMass);
        ball(head, *spineBody_, {0, 1, 0}, 40, 35, 35);
    }

    // side -1: the person's left (at -X); +1: the right.
    void buildArm(Object& spine, float side) {
        bool left = side < 0;
        Object& upper = limb(spine, left ? "UpperArm.L" : "UpperArm.R", {kShoulderX * side, kShoulderY, 0});
        part(upper, "sleeve", Shape::Capsule, {0, -0.14f, 0}, {0.11f, 0.33f, 0.11f}, look_.shirt);
        capsule(upper, 0.055f, 0.31f, {0, -0.145f, 0});
        Rigidbody& upperBody = body(upper, kUpperArmMass);
        ball(upper, *spineBody_, {0, -1, 0}, 45, 80, 80);

        Object& lower = limb(upper, left ? "LowerArm.L" : "LowerArm.R", {0, -kUpperArm, 0});
        part(lower, "forearm", Shape::Capsule, {0, -0.13f, 0}, {0.095f, 0.29f, 0.095f},
             look_.shortSleeves ? look_.skin : look_.shirt);
        if (!look_.shortSleeves)  // a cuff at the wrist
            detail(lower, "cuff", Shape::Cylinder, {0, -0.255f, 0}, {0.085f, 0.025f, 0.085f},
                   darker(look_.shirt, 0.8f));
        part(lower, "hand", Shape::Box, {0, -0.305f, 0.005f}, {0.05f, 0.1f, 0.085f}, look_.skin);
        detail(lower, "thumb", Shape::Capsule, {0, -0.29f, 0.05f}, {0.025f, 0.06f, 0.025f}, look_.skin,
               {-30, 0, 0});
        // A phone held up in the left hand, its lit screen toward the face.
        if (look_.phone && left) {
            detail(lower, "phone", Shape::Box, {0, -0.33f, 0.045f}, {0.012f, 0.13f, 0.065f},
                   Color{0.05f, 0.05f, 0.06f, 1});
            detail(lower, "screen", Shape::Box, {0.007f, -0.33f, 0.045f}, {0.003f, 0.11f, 0.055f},
                   Color{0.55f, 0.75f, 0.95f, 1});
        }
        // The rifle's grip in the right hand, its barrel 10 degrees above the line of the forearm.
        if (look_.rifle && !left) named(lower, "rifle", "rifle", {0, -0.29f, 0.01f}, {80, 0, 0});
        capsule(lower, 0.05f, 0.36f, {0, -0.16f, 0});
        body(lower, kLowerArmMass);
        // An elbow folds the forearm forward (negative pitch) only. The hinge
        // angle is the forearm's turn against the upper arm about local X.
        hinge(lower, upperBody, -145, 5);
    }

    void buildLeg(Object& hips, float side) {
        bool left = side < 0;
        Object& upper = limb(hips, left ? "UpperLeg.L" : "UpperLeg.R", {kHipX * side, kHipY, 0});
        part(upper, "thigh", Shape::Capsule, {0, -0.21f, 0}, {0.15f, 0.5f, 0.155f}, look_.pants);
        capsule(upper, 0.075f, 0.46f, {0, -0.22f, 0});
        Rigidbody& upperBody = body(upper, kUpperLegMass);
        ball(upper, *hipsBody_, {0, -1, 0}, 20, 60, 35);

        Object& lower = limb(upper, left ? "LowerLeg.L" : "LowerLeg.R", {0, -kUpperLeg, 0});
        part(lower, "shin", Shape::Capsule, {0, -0.2f, 0}, {0.12f, 0.44f, 0.12f}, look_.pants);
        part(lower, "shoe", Shape::Box, {0, -0.44f, 0.04f}, {0.11f, 0.07f, 0.23f}, look_.shoes);
        detail(lower, "toe", Shape::Sphere, {0, -0.445f, 0.15f}, {0.11f, 0.07f, 0.09f}, look_.shoes);
        detail(lower, "sole", Shape::Box, {0, -0.472f, 0.05f}, {0.115f, 0.016f, 0.26f},
               darker(look_.shoes, 0.5f));
        detail(lower, "sock", Shape::Cylinder, {0, -0.395f, 0}, {0.1f, 0.03f, 0.1f},
               darker(look_.pants, 0.7f));
        capsule(lower, 0.06f, 0.48f, {0, -0.22f, 0});
        body(lower, kLowerLegMass);
        // A knee folds the shin backward (positive pitch) only.
        hinge(lower, upperBody, -5, 145);
    }

    static Color darker(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

    Scene& scene_;
    const HumanoidLook& look_;
    std::string tag_;
    Rigidbody* hipsBody_ = nullptr;
    Rigidbody* spineBody_ = nullptr;
};

}  // namespace

Object& buildHumanoid(Scene& scene, const std::string& name, const HumanoidLook& look,
                      const std::string& limbTag) {
    // Woken together once complete, so the joints find their bodies in place.
    scene.beginBuild();
    Object& root = Builder(scene, look, limbTag).build(name);
    scene.endBuild();
    return root;
}

}  // namespace engine
