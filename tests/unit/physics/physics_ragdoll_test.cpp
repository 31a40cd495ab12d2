// Ragdolls: a chain of capsule limbs on character joints that follows its
// transforms while alive, falls and comes to rest when released, keeps its
// joints together, and takes pushes at the nearest limb.
#include "tests/unit/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

constexpr int kLimbs = 4;
constexpr float kLimbLength = 0.5f;  // metres, end to end
constexpr float kStartHeight = 2;

struct PhysicsRagdoll : PhysicsScene {
    Object* figure = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<Object*> limbs;

    // A chain lying along +X at kStartHeight, each limb the child of the one
    // before (as bones are), joined to it at their shared end.
    void buildChain() {
        floor();
        figure = &scene().create("figure");
        ragdoll = &figure->add<Ragdoll>();
        Object* parent = figure;
        for (int i = 0; i < kLimbs; ++i) {
            Object& limb = scene().create("limb" + std::to_string(i), parent);
            limb.transform().setPosition(Vec3(kLimbLength * i, kStartHeight, 0));
            auto& cap = limb.add<CapsuleCollider>();
            cap.radius = 0.1f;
            cap.height = kLimbLength;
            cap.direction = 0;
            auto& rb = limb.add<Rigidbody>();
            rb.mass = 3;
            if (i > 0) {
                auto& j = limb.add<CharacterJoint>();
                j.connectedBody = limbs.back()->get<Rigidbody>();
                j.anchor = Vec3(-kLimbLength / 2, 0, 0);
                j.axis = Vec3(1, 0, 0);
            }
            limb.add<ContactLog>();
            limbs.push_back(&limb);
            parent = &limb;
        }
    }
    float maxSpeed() const {
        float v = 0;
        for (Object* l : limbs) v = std::max(v, glm::length(l->get<Rigidbody>()->velocity()));
        return v;
    }
};

}  // namespace

TEST_F(PhysicsRagdoll, KinematicWhileAliveThenReleasedItFallsAndComesToRest) {
    buildChain();
    ASSERT_EQ(ragdoll->bodies().size(), static_cast<size_t>(kLimbs));
    EXPECT_FALSE(ragdoll->released());
    for (Object* l : limbs) EXPECT_TRUE(l->get<Rigidbody>()->isKinematic);
    steps(25);
    for (Object* l : limbs)
        EXPECT_FLOAT_EQ(l->transform().position().y, kStartHeight) << "held by its transforms";

    // The living figure walks: its limbs go along, hit colliders and all.
    figure->transform().setPosition(Vec3(0, 0, 3));
    steps(1);
    auto hit = world().raycast(Vec3(0.5f, 5, 3), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, limbs[1]);
    EXPECT_TRUE(limbs[1]->get<Joint>()->inWorld());

    ragdoll->setKinematic(false);
    EXPECT_TRUE(ragdoll->released());
    steps(250);  // five seconds
    for (Object* l : limbs) {
        float y = l->transform().position().y;
        EXPECT_LT(y, 0.2f) << l->name << " lies on the ground";
        EXPECT_GT(y, 0.05f) << l->name << " not through it";
        EXPECT_NEAR(l->transform().position().z, 3, 0.5f);
    }
    EXPECT_LT(maxSpeed(), 0.1f) << "at rest";
    for (int i = 1; i < kLimbs; ++i) {
        // The joined ends stay together.
        Vec3 end = limbs[i - 1]->transform().transformPoint(Vec3(kLimbLength / 2, 0, 0));
        Vec3 start = limbs[i]->transform().transformPoint(Vec3(-kLimbLength / 2, 0, 0));
        EXPECT_LT(glm::length(end - start), 0.05f) << "joint " << i;
    }
    for (Object* l : limbs)
        for (const Contact& c : l->get<ContactLog>()->calls)
            EXPECT_EQ(c.other, "floor") << l->name << " touched " << c.other << ": limbs do not collide";
}

TEST_F(PhysicsRagdoll, AnImpulseGoesToTheNearestLimb) {
    buildChain();
    world().gravity = Vec3(0);
    steps(1);
    ragdoll->setKinematic(false);
    Vec3 tip = limbs[3]->transform().transformPoint(Vec3(kLimbLength / 2, 0, 0));
    EXPECT_EQ(ragdoll->nearestBody(tip), limbs[3]->get<Rigidbody>());
    EXPECT_EQ(ragdoll->nearestBody(Vec3(0.1f, 2.5f, 0)), limbs[0]->get<Rigidbody>());
    ragdoll->addImpulse(tip, Vec3(0, 0, 6));
    EXPECT_NEAR(limbs[3]->get<Rigidbody>()->velocity().z, 2, 1e-3) << "6 N s on 3 kg";
    EXPECT_EQ(limbs[0]->get<Rigidbody>()->velocity().z, 0);
    steps(10);
    EXPECT_GT(limbs[3]->transform().position().z, 0.1f);
    EXPECT_GT(limbs[0]->get<Rigidbody>()->velocity().z, 0.f) << "the joints pass it along";
}

TEST_F(PhysicsRagdoll, AJointWithoutAConnectedBodyHoldsItsLimbToTheWorld) {
    // A pendulum: a ball hanging 1 m below a fixed point, pushed sideways.
    Object& bob = sphere("bob", Vec3(0, 4, 0), 0.1f);
    bob.add<Rigidbody>();
    auto& j = bob.add<HingeJoint>();
    j.anchor = Vec3(0, 1, 0);
    j.axis = Vec3(0, 0, 1);
    steps(1);
    ASSERT_TRUE(j.inWorld());
    bob.get<Rigidbody>()->setVelocity(Vec3(2, 0, 0));
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        Vec3 p = bob.transform().position();
        EXPECT_NEAR(glm::length(p - Vec3(0, 5, 0)), 1.f, 0.02f) << "step " << i;
        EXPECT_NEAR(p.z, 0, 1e-3) << "swings in its plane only";
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, 4.1f) << "it swung up";
    // Switched off, the joint lets go.
    j.setEnabled(false);
    EXPECT_FALSE(j.inWorld());
    steps(30);
    EXPECT_LT(bob.transform().position().y, 3.5f);
}

TEST_F(PhysicsRagdoll, JointLimitsHoldInDegrees) {
    // A rod hanging 1 m below a fixed pivot, kicked hard sideways: it swings
    // no further from the vertical than its joint allows.
    struct Case {
        const char* joint;
        float limit;  // degrees
    } cases[] = {{"hinge", 30}, {"hinge", 60}, {"ball", 25}, {"ball", 50}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.joint) + " " + std::to_string(c.limit));
        float x = 10.f * row++;
        Object& rod = scene().create("rod");
        rod.transform().setPosition(Vec3(x, 4, 0));
        auto& cap = rod.add<CapsuleCollider>();
        cap.radius = 0.05f;
        cap.height = 1;
        auto& rb = rod.add<Rigidbody>();
        if (std::string(c.joint) == "hinge") {
            auto& j = rod.add<HingeJoint>();
            j.anchor = Vec3(0, 0.5f, 0);
            j.axis = Vec3(0, 0, 1);
            j.useLimits = true;
            j.minAngle = -c.limit;
            j.maxAngle = c.limit;
        } else {
            auto& j = rod.add<CharacterJoint>();
            j.anchor = Vec3(0, 0.5f, 0);
            j.axis = Vec3(0, 1, 0);  // twist about the rod; both swings across it
            j.swingLimit1 = c.limit;
            j.swingLimit2 = c.limit;
        }
        steps(1);
        rb.setVelocity(Vec3(6, 0, 0));  // enough to swing past 90 degrees unhindered
        float widest = 0;
        for (int i = 0; i < 75; ++i) {
            steps(1);
            Vec3 down = glm::normalize(rod.transform().position() - Vec3(x, 4.5f, 0));
            widest = std::max(widest, angleBetween(down, Vec3(0, -1, 0)));
        }
        EXPECT_GT(widest, c.limit - 5) << "it reached its limit";
        EXPECT_LT(widest, c.limit + 8) << "and stopped there (a hard kick bends a limit by a few degrees)";
        scene().destroy(&rod);
        steps(1);
    }
}
