// Contact and trigger calls: kinematic bodies moved by their transforms
// against static colliders and triggers, calls to the rigidbody's object,
// exits when a collider leaves, layers that ignore each other, and objects
// destroyed from inside a call.
#include "tests/unit/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

struct PhysicsContact : PhysicsScene {
    // A kinematic box of 1 m moved by its transform.
    Object& mover(const std::string& name, Vec3 at) {
        Object& o = box(name, at);
        o.add<Rigidbody>().isKinematic = true;
        return o;
    }
    // Moves `o` along x by `dx` a step, for `n` steps.
    void slide(Object& o, float dx, int n) {
        for (int i = 0; i < n; ++i) {
            o.transform().translate(Vec3(dx, 0, 0), true);
            steps(1);
        }
    }
};

}  // namespace

TEST_F(PhysicsContact, KinematicBodyEntersAndLeavesAStaticTrigger) {
    Object& zone = box("zone", Vec3(5, 0, 0), Vec3(2));
    zone.get<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.add<ContactLog>();
    Object& walker = mover("walker", Vec3(0, 0, 0));
    auto& walkerLog = walker.add<ContactLog>();
    steps(1);

    slide(walker, 0.25f, 10);  // front face at x 3.0: not yet in (zone from x 4)
    EXPECT_TRUE(zoneLog.calls.empty());
    slide(walker, 0.25f, 6);  // front face at x 4.5
    ASSERT_EQ(zoneLog.count("trigger enter"), 1);
    EXPECT_EQ(zoneLog.calls[0].other, "walker");
    ASSERT_EQ(walkerLog.count("trigger enter"), 1);
    EXPECT_EQ(walkerLog.calls[0].other, "zone");
    slide(walker, 0.25f, 20);  // through and out the far side (back face at x 9.5)
    EXPECT_EQ(zoneLog.count("trigger enter"), 1) << "enter once for the whole stay";
    EXPECT_EQ(zoneLog.count("trigger exit"), 1);
    EXPECT_EQ(walkerLog.count("trigger exit"), 1);
    EXPECT_EQ(zoneLog.count("collision enter"), 0) << "a trigger never collides";
}

TEST_F(PhysicsContact, KinematicBodyMovedByItsTransformCollidesWithAStaticCollider) {
    Object& wall = box("wall", Vec3(3, 0, 0));
    auto& wallLog = wall.add<ContactLog>();
    Object& ram = mover("ram", Vec3(0, 0, 0));
    auto& ramLog = ram.add<ContactLog>();
    steps(1);
    slide(ram, 0.2f, 9);  // front face at 2.3: 0.2 short of the wall
    EXPECT_TRUE(ramLog.calls.empty());
    slide(ram, 0.2f, 2);  // 0.1 into it
    ASSERT_EQ(ramLog.count("collision enter"), 1);
    ASSERT_EQ(wallLog.count("collision enter"), 1);
    const Contact& r = ramLog.calls[0];
    EXPECT_EQ(r.other, "wall");
    EXPECT_EQ(r.self, "ram");
    EXPECT_NEAR(r.point.x, 2.5f, 0.15f) << "on the wall's face";
    EXPECT_NEAR(r.normal.x, -1, 1e-3) << "pushing the ram back";
    EXPECT_NEAR(wallLog.calls[0].normal.x, 1, 1e-3);
    slide(ram, 0.f, 5);
    EXPECT_EQ(ramLog.count("collision enter"), 1) << "resting in contact: no new enter";
    slide(ram, -0.2f, 3);
    EXPECT_EQ(ramLog.count("collision exit"), 1);
    EXPECT_EQ(wallLog.count("collision exit"), 1);
}

TEST_F(PhysicsContact, StaticCollidersNeverTouchEachOtherButKinematicOnesDo) {
    Object& a = box("a", Vec3(0, 0, 0));
    auto& aLog = a.add<ContactLog>();
    Object& staticMover = box("static mover", Vec3(3, 0, 0));
    Object& other = mover("kinematic mover", Vec3(0, 0, 3));
    auto& otherLog = other.add<ContactLog>();
    Object& b = mover("b", Vec3(3, 0, 3));
    steps(1);
    staticMover.transform().setPosition(Vec3(0.5f, 0, 0));
    b.transform().setPosition(Vec3(0.5f, 0, 3));
    steps(2);
    EXPECT_TRUE(aLog.calls.empty()) << "two static colliders";
    ASSERT_EQ(otherLog.count("collision enter"), 1) << "two kinematic bodies";
    EXPECT_EQ(otherLog.calls[0].other, "b");
}

TEST_F(PhysicsContact, ChildColliderCallsReachTheRigidbodyObjectToo) {
    Object& wall = box("wall", Vec3(3, 0, 0));
    Object& cart = scene().create("cart");
    cart.add<Rigidbody>().isKinematic = true;
    auto& cartLog = cart.add<ContactLog>();
    Object& bumper = box("bumper", Vec3(1, 0, 0), Vec3(0.5f), &cart);
    auto& bumperLog = bumper.add<ContactLog>();
    (void)wall;
    steps(1);
    cart.transform().setPosition(Vec3(1.4f, 0, 0));  // bumper spans 2.15 .. 2.65
    steps(1);
    ASSERT_EQ(cartLog.count("collision enter"), 1);
    ASSERT_EQ(bumperLog.count("collision enter"), 1);
    EXPECT_EQ(cartLog.calls[0].self, "bumper") << "the collider that was touched";
    EXPECT_EQ(cartLog.calls[0].other, "wall");
}

TEST_F(PhysicsContact, ColliderLeavingTheWorldEndsItsPairsAndReturningStartsThemAgain) {
    struct Case {
        const char* how;
        std::function<void(Object&, bool)> setPresent;
    } cases[] = {
        {"disable the collider", [](Object& o, bool on) { o.get<BoxCollider>()->setEnabled(on); }},
        {"deactivate the object", [](Object& o, bool on) { o.setActive(on); }},
        {"disable the rigidbody", [](Object& o, bool on) { o.get<Rigidbody>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Object& zone = box(std::string("zone ") + c.how, Vec3(0, 10, 0), Vec3(3));
        zone.get<BoxCollider>()->isTrigger = true;
        auto& zoneLog = zone.add<ContactLog>();
        Object& visitor = mover(std::string("visitor ") + c.how, Vec3(0, 10, 0));
        steps(2);
        ASSERT_EQ(zoneLog.count("trigger enter"), 1);
        c.setPresent(visitor, false);
        steps(1);
        EXPECT_EQ(zoneLog.count("trigger exit"), 1);
        steps(2);
        EXPECT_EQ(zoneLog.count("trigger exit"), 1) << "one exit only";
        c.setPresent(visitor, true);
        steps(2);
        EXPECT_EQ(zoneLog.count("trigger enter"), 2) << "back in: a new enter";
        // Tidy up so the next case starts alone.
        scene().destroy(&zone);
        scene().destroy(&visitor);
        steps(1);
    }
}

TEST_F(PhysicsContact, IgnoredLayersDoNotTouch) {
    Object& wall = box("wall", Vec3(2, 0, 0));
    wall.layer = 9;
    auto& wallLog = wall.add<ContactLog>();
    Object& ghost = mover("ghost", Vec3(0, 0, 0));
    ghost.layer = 8;
    world().ignoreLayerCollision(8, 9);
    EXPECT_TRUE(world().isLayerCollisionIgnored(9, 8));
    steps(1);
    slide(ghost, 0.5f, 3);
    EXPECT_TRUE(wallLog.calls.empty());
    // Allowed again while overlapping: the pair starts at once.
    world().ignoreLayerCollision(8, 9, false);
    steps(1);
    EXPECT_EQ(wallLog.count("collision enter"), 1);
    // A layer changed on the object is read at the next step.
    ghost.layer = 10;
    world().ignoreLayerCollision(10, 9);
    steps(1);
    EXPECT_EQ(wallLog.count("collision exit"), 1);
}

TEST_F(PhysicsContact, DestroyingObjectsFromInsideACallIsSafe) {
    // Three kinematic bodies hit one wall in the same step; the first call
    // destroys the wall and the second body, another disables the third's
    // collider at once. Every later call must still be safe and consistent.
    Object& wall = box("wall", Vec3(0, 0, 0), Vec3(1, 1, 10));
    auto& wallLog = wall.add<ContactLog>();
    Object* bodies[3];
    for (int i = 0; i < 3; ++i) {
        bodies[i] = &mover("body" + std::to_string(i), Vec3(-3, 0, -3.f + 3.f * i));
        bodies[i]->add<ContactLog>();
    }
    Ref<Object> wallRef(&wall), secondRef(bodies[1]);
    int calls = 0;
    wallLog.onCall = [&](ContactLog& self, const Contact& c) {
        ++calls;
        if (c.what != "collision enter") return;
        if (calls == 1) {
            self.scene().destroy(&self.object());
            self.scene().destroy(bodies[1]);
        }
        if (Object* third = self.scene().find("body2")) self.scene().destroy(third->get<BoxCollider>());
    };
    steps(1);
    for (Object* b : bodies) b->transform().setPosition(b->transform().position() + Vec3(2.8f, 0, 0));
    steps(1);
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(wallRef) << "gone at the end of the frame";
    EXPECT_FALSE(secondRef);
    steps(3);  // exits for the destroyed ones go out safely
    EXPECT_EQ(world().raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0)), std::nullopt) << "nothing left on that line";
    auto* firstLog = bodies[0]->get<ContactLog>();
    EXPECT_EQ(firstLog->count("collision enter"), 1);
    EXPECT_EQ(firstLog->count("collision exit"), 1) << "the wall left the world";
}

TEST_F(PhysicsContact, ATriggerBelowARigidbodyMovesWithItAndTellsItsObjectAndTheBodys) {
    Object& wall = box("wall", Vec3(4, 0, 0));
    auto& wallLog = wall.add<ContactLog>();
    Object& drone = scene().create("drone");
    drone.add<Rigidbody>().isKinematic = true;
    auto& droneLog = drone.add<ContactLog>();
    Object& sensor = sphere("sensor", Vec3(1, 0, 0), 0.5f);
    sensor.transform().setParent(&drone.transform());
    sensor.get<SphereCollider>()->isTrigger = true;
    auto& sensorLog = sensor.add<ContactLog>();
    steps(1);
    EXPECT_EQ(sensor.get<Collider>()->attachedRigidbody(), drone.get<Rigidbody>());
    auto seen = world().raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), INFINITY, ~0u, true);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->rigidbody, drone.get<Rigidbody>());

    drone.transform().setPosition(Vec3(2.2f, 0, 0));  // sensor spans 2.7 .. 3.7, the wall starts at 3.5
    steps(1);
    EXPECT_EQ(wallLog.count("trigger enter"), 1);
    EXPECT_EQ(sensorLog.count("trigger enter"), 1);
    ASSERT_EQ(droneLog.count("trigger enter"), 1) << "the rigidbody's object hears of its trigger";
    EXPECT_EQ(droneLog.calls[0].other, "wall");
    EXPECT_EQ(wallLog.count("collision enter"), 0);
}

TEST_F(PhysicsContact, ColliderLeftByItsRigidbodyStaysInTheWorldAsAStaticOne) {
    Object& cart = scene().create("cart");
    auto& rb = cart.add<Rigidbody>();
    rb.isKinematic = true;
    Object& crate = box("crate", Vec3(0, 0, 2), Vec3(1), &cart);
    auto& zoneLog = box("zone", Vec3(0, 0, 2), Vec3(3)).add<ContactLog>();
    scene().find("zone")->get<BoxCollider>()->isTrigger = true;
    steps(2);
    ASSERT_EQ(zoneLog.count("trigger enter"), 1);
    rb.setEnabled(false);
    EXPECT_EQ(crate.get<Collider>()->attachedRigidbody(), nullptr);
    auto hit = world().raycast(Vec3(0, 5, 2), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_EQ(hit->rigidbody, nullptr);
    steps(1);
    EXPECT_EQ(zoneLog.count("trigger exit"), 1) << "a static collider does not touch a static trigger";
    rb.setEnabled(true);
    steps(1);
    EXPECT_EQ(zoneLog.count("trigger enter"), 2);
    EXPECT_EQ(world().raycast(Vec3(0, 5, 2), Vec3(0, -1, 0))->rigidbody, &rb);
}

TEST_F(PhysicsContact, ABodyFlownByItsTransformMeetsWhatItPassesThrough) {
    // A 5 cm projectile moved by game code 1.5 m a step past a limb 0.3 m
    // across and through a trigger 0.5 m deep: neither is ever overlapped at
    // a step, both are met.
    Object& limb = scene().create("limb");
    limb.transform().setPosition(Vec3(3.2f, 0, 0));
    auto& cap = limb.add<CapsuleCollider>();
    cap.radius = 0.15f;
    cap.height = 1.8f;
    auto& limbLog = limb.add<ContactLog>();
    Object& zone = box("zone", Vec3(6.4f, 0, 0), Vec3(0.5f, 2, 2));
    zone.get<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.add<ContactLog>();
    Object& shot = mover("shot", Vec3(0, 0, 0));
    shot.get<BoxCollider>()->size = Vec3(0.05f);
    auto& shotLog = shot.add<ContactLog>();
    steps(1);
    slide(shot, 1.5f, 6);
    ASSERT_EQ(limbLog.count("collision enter"), 1);
    EXPECT_NEAR(limbLog.calls[0].point.x, 3.05f, 0.05f) << "where it met the limb";
    EXPECT_EQ(limbLog.count("collision exit"), 1) << "and passed on";
    EXPECT_EQ(shotLog.count("collision enter"), 1);
    EXPECT_EQ(zoneLog.count("trigger enter"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit"), 1);

    // Put somewhere far away in one go: a placement, nothing on the way is met.
    shot.transform().setPosition(Vec3(-30, 0, 0));
    steps(1);
    shot.transform().setPosition(Vec3(30, 0, 0));
    steps(2);
    EXPECT_EQ(limbLog.count("collision enter"), 1);
}
