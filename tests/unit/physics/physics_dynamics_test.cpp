// Dynamic bodies: falling and coming to rest, forces in every mode, fast
// small bodies against thin limbs, switching kinematic at run time, and
// teleporting by transform.
#include "tests/unit/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

struct PhysicsDynamics : PhysicsScene {
    // A cube of 0.5 m, so one lying flat on the floor has its centre at y = 0.25.
    Object& crate(const std::string& name, Vec3 at, float mass = 1) {
        Object& o = box(name, at, Vec3(0.5f));
        o.add<Rigidbody>().mass = mass;
        return o;
    }
};

}  // namespace

TEST_F(PhysicsDynamics, ABoxFallsOntoTheFloorAndComesToRest) {
    floor().add<ContactLog>();
    Object& c = crate("crate", Vec3(0, 3, 0));
    auto& log = c.add<ContactLog>();
    auto& rb = *c.get<Rigidbody>();
    // The drop is 9.81 * 0.5 * 0.5 / 2 = 1.23 m, which leaves the crate's underside about 1.5 m
    // above the floor, so no contact may be logged yet. Its speed is then about 4.9 m/s.
    steps(25);  // half a second: falling freely, about 1.2 m
    EXPECT_NEAR(c.transform().position().y, 3 - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    EXPECT_LT(rb.velocity().y, -4.f);
    EXPECT_TRUE(log.calls.empty());
    steps(150);  // three more seconds
    EXPECT_NEAR(c.transform().position().y, 0.25f, 0.03f) << "resting on the floor";
    EXPECT_NEAR(c.transform().position().x, 0, 0.05f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_EQ(log.count("collision enter"), 1);
    EXPECT_EQ(log.calls[0].other, "floor");
    EXPECT_GT(log.calls[0].normal.y, 0.99f) << "the floor pushes up";
    EXPECT_EQ(log.count("collision exit"), 0) << "asleep on the floor is still touching";
    // Sleep is checked only after two more seconds, as a body must lie still for a while first.
    // wakeUp() works at once, without a step.
    steps(100);
    EXPECT_TRUE(rb.isSleeping());
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(PhysicsDynamics, ForceModesChangeVelocityAsTheirUnitsSay) {
    // Velocity after one step of a push of 4 along x on a 2 kg body.
    struct Case {
        // Force and Acceleration act over one step of 0.02 s, while Impulse and VelocityChange act
        // in full. Force and Impulse are divided by the mass: 4 / 2 * 0.02 = 0.04 m/s for Force,
        // against 0.08 for Acceleration.
        ForceMode mode;
        float expected;
    } cases[] = {
        {ForceMode::Force, 4.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 4.f * 0.02f},
        {ForceMode::Impulse, 4.f / 2.f},
        {ForceMode::VelocityChange, 4.f},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The bodies of earlier rows stay in the scene, so each row is placed 10 m further along
        // to keep them apart.
        Object& o = crate("c" + std::to_string(i), Vec3(10.f * i, 5, 0), 2);
        ++i;
        auto& rb = *o.get<Rigidbody>();
        rb.useGravity = false;
        steps(1);
        rb.addForce(Vec3(4, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4) << static_cast<int>(c.mode);
        // A force lasts for one step only. Were it kept, the Force row would read 0.08 here
        // instead of 0.04.
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4) << "no push left over";
    }
}

TEST_F(PhysicsDynamics, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    Object& o = crate("c", Vec3(0, 5, 0));
    auto& rb = *o.get<Rigidbody>();
    rb.useGravity = false;
    steps(1);
    // The push along z acts 0.25 m to the +x side of the centre, so its turning effect about y is
    // -0.25. A uniform 1 kg cube of this size has an inertia of about 0.042, which gives roughly
    // -6 rad/s. Both velocities are read without a step in between, so an impulse must show at
    // once.
    rb.addForceAtPosition(Vec3(0, 0, 1), Vec3(0.25f, 5, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, 1.f, 1e-4);
    EXPECT_LT(rb.angularVelocity().y, -1.f) << "pushed forward on its right side: turns left";
    Object& k = box("kinematic", Vec3(5, 5, 0));
    auto& krb = k.add<Rigidbody>();
    krb.isKinematic = true;
    steps(1);
    krb.addForce(Vec3(100, 0, 0), ForceMode::Impulse);
    steps(1);
    // An exact comparison: a kinematic body must not drift even slightly.
    EXPECT_EQ(k.transform().position().x, 5.f) << "forces do not move a kinematic body";
}

TEST_F(PhysicsDynamics, AFastSmallBodyStillHitsAThinCapsule) {
    // A bullet (5 cm box, 10 g) at 400 m/s moves 8 m a step; the limb is 0.3 m across.
    struct Case {
        const char* limb;
        bool kinematic;
    } cases[] = {{"static limb", false}, {"kinematic limb", true}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limb);
        // Rows lie 100 m apart, so the limb and bullet left from the first cannot touch those of
        // the second.
        float x = 100.f * row++;
        Object& limb = scene().create(c.limb);
        limb.transform().setPosition(Vec3(x, 1, 30));
        auto& cap = limb.add<CapsuleCollider>();
        cap.radius = 0.15f;
        cap.height = 0.8f;
        if (c.kinematic) limb.add<Rigidbody>().isKinematic = true;
        auto& limbLog = limb.add<ContactLog>();
        Object& bullet = box(std::string("bullet ") + c.limb, Vec3(x, 1, 0), Vec3(0.05f));
        auto& rb = bullet.add<Rigidbody>();
        rb.mass = 0.01f;
        rb.useGravity = false;
        auto& bulletLog = bullet.add<ContactLog>();
        steps(1);
        // From z = 0 the bullet would stand at 24 after three steps and at 32 after four, never
        // overlapping the limb at 29.85 to 30.15. Only a test of the path between steps can find
        // the hit.
        rb.setVelocity(Vec3(0, 0, 400));
        // Six steps would carry an unhindered bullet to z = 48, so the check for z below 31 tells
        // a stop from a pass.
        steps(6);
        EXPECT_EQ(bulletLog.count("collision enter"), 1);
        ASSERT_EQ(limbLog.count("collision enter"), 1);
        EXPECT_NEAR(limbLog.calls[0].point.z, 30 - 0.15f, 0.1f) << "on the near side of the limb";
        EXPECT_LT(bullet.transform().position().z, 31.f) << "did not pass through";
    }
}

TEST_F(PhysicsDynamics, SwitchingKinematicAtRunTime) {
    floor();
    Object& c = crate("crate", Vec3(0, 5, 0));
    auto& rb = *c.get<Rigidbody>();
    // In 0.2 s the crate falls about 0.2 m, enough to show that it was moving when it is made
    // kinematic.
    steps(10);
    float y = c.transform().position().y;
    EXPECT_LT(y, 4.9f);
    rb.setKinematic(true);
    EXPECT_TRUE(rb.isKinematic);
    steps(10);
    EXPECT_EQ(c.transform().position().y, y) << "held where it was";
    // Moved by its transform, 0.1 m a step sideways: released, it keeps that speed.
    for (int i = 0; i < 5; ++i) {
        // 0.1 m in a step of 0.02 s is 5 m/s, the speed that the body must report and then keep
        // when it becomes dynamic again.
        c.transform().translate(Vec3(0.1f, 0, 0), true);
        steps(1);
    }
    EXPECT_NEAR(rb.velocity().x, 5.f, 0.01f) << "a kinematic body's velocity comes from its moves";
    rb.setKinematic(false);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 5.f, 0.1f);
    EXPECT_LT(c.transform().position().y, y) << "falling again";
    // Four seconds cover the fall of about 4.5 m, which takes just under one, and leave time to
    // settle.
    steps(200);
    EXPECT_NEAR(c.transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsDynamics, SettingADynamicBodysTransformTeleportsIt) {
    Object& c = crate("crate", Vec3(0, 5, 0));
    auto& rb = *c.get<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity(Vec3(1, 0, 0));
    steps(5);
    // By now the crate has moved only about 0.1 m, so this is a jump of nearly 20 m. It must not
    // be turned into speed, as a kinematic move is: the velocity stays at 1 m/s.
    c.transform().setPosition(Vec3(20, 5, 0));
    auto hit = world().raycast(Vec3(20, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit) << "the world sees it there before the next step";
    EXPECT_EQ(hit->object, &c);
    steps(1);
    // One step at 1 m/s adds 0.02 m to the new place.
    EXPECT_NEAR(c.transform().position().x, 20.02f, 1e-3) << "and it carries on from there";
    EXPECT_NEAR(rb.velocity().x, 1, 1e-4);
}

TEST_F(PhysicsDynamics, ChildObjectsFollowTheBodyTheyAreAttachedTo) {
    floor();
    Object& cart = scene().create("cart");
    cart.transform().setPosition(Vec3(0, 2, 0));
    // The cart has a rigidbody but no collider of its own. The boxes below it supply the shape,
    // and all three move as one body.
    cart.add<Rigidbody>();
    Object& left = box("left", Vec3(-0.5f, 2, 0), Vec3(0.4f), &cart);
    box("right", Vec3(0.5f, 2, 0), Vec3(0.4f), &cart);
    steps(150);
    // The cart's origin is level with the centres of the 0.4 m boxes, so it too comes to rest at
    // half their height, 0.2.
    EXPECT_NEAR(cart.transform().position().y, 0.2f, 0.03f) << "both boxes rest on the floor";
    EXPECT_NEAR(left.transform().position().x, -0.5f, 0.03f);
    EXPECT_NEAR(left.transform().position().y, 0.2f, 0.03f);
    auto hit = world().raycast(Vec3(-0.5f, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    // The hit names the object that holds the collider, not the cart that holds the rigidbody.
    EXPECT_EQ(hit->object, &left);
    // From y = 5 down to the box's top at 0.4 is 4.6 m.
    EXPECT_NEAR(hit->distance, 4.6f, 0.03f);
}
