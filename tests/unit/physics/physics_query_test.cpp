// Ray casts, sphere casts, line casts and overlaps against colliders that
// are enabled, disabled, inactive, on layers, scaled, moved between steps
// and parts of compound bodies.
#include <cmath>

#include "tests/unit/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

// Three unit boxes stand in a row on the z axis, each on its own layer, so a ray from the origin
// along +z meets near at 4.5, mid at 9.5 and far at 14.5. Most checks tell what a query saw by
// which box it names.
struct PhysicsQuery : PhysicsScene {
    Object* nearBox = nullptr;  // z 4.5 .. 5.5
    Object* midBox = nullptr;   // z 9.5 .. 10.5
    Object* farBox = nullptr;   // z 14.5 .. 15.5
    void SetUp() override {
        PhysicsScene::SetUp();
        nearBox = &box("near", Vec3(0, 0, 5));
        nearBox->tag = "head";
        // A layer is a bit position in a query mask: layer 3 is matched by 1u << 3.
        nearBox->layer = 3;
        midBox = &box("mid", Vec3(0, 0, 10));
        midBox->tag = "body";
        midBox->layer = 4;
        farBox = &box("far", Vec3(0, 0, 15));
        farBox->layer = 5;
    }
};

}  // namespace

TEST_F(PhysicsQuery, RayReturnsTheNearestColliderWithPointNormalAndDistance) {
    auto hit = world().raycast(Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, nearBox);
    EXPECT_EQ(hit->collider, nearBox->get<BoxCollider>());
    EXPECT_EQ(hit->object->tag, "head");
    // A collider with no attached body reports a null rigidbody, so callers must check it before
    // use.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3);
    // The normal points out of the face that was hit, back toward the caster: -z for a ray going
    // +z.
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4);

    // From the far side the far box is first, and the direction need not be unit length.
    auto back = world().raycast(Vec3(0.2f, 0.1f, 30), Vec3(0, 0, -7));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object, farBox);
    // Distance is in world units, not in multiples of the direction: 30 - 15.5 = 14.5, where
    // counting lengths of 7 would give about 2.07.
    EXPECT_NEAR(back->distance, 14.5f, 1e-3);
    EXPECT_NEAR(back->point.x, 0.2f, 1e-4);
    EXPECT_NEAR(back->normal.z, 1.f, 1e-4);
}

TEST_F(PhysicsQuery, LayerMasksChooseWhichCollidersAreSeen) {
    // Each mask names the nearest box it lets through. Clearing only bit 3 hides near and leaves
    // mid first; bit 0 is a layer none of the boxes is on, and an empty mask matches nothing.
    struct Case {
        unsigned mask;
        const char* expected;  // nullptr: nothing
    } cases[] = {
        {~0u, "near"},    {1u << 4, "mid"},    {(1u << 4) | (1u << 5), "mid"},
        {1u << 5, "far"}, {~(1u << 3), "mid"}, {1u << 0, nullptr},
        {0u, nullptr},
    };
    for (const Case& c : cases) {
        // Infinite reach leaves the mask as the only thing that can rule a box out.
        auto hit = world().raycast(Vec3(0), Vec3(0, 0, 1), INFINITY, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << "mask " << std::hex << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << std::hex << c.mask;
        EXPECT_EQ(hit->object->name, c.expected) << "mask " << std::hex << c.mask;
    }
    // The layer is read from the object as it is now.
    nearBox->layer = 4;
    // Near and mid now share layer 4, so the nearer one must win. A layer remembered from set-up
    // would give mid instead.
    auto hit = world().raycast(Vec3(0), Vec3(0, 0, 1), INFINITY, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, nearBox);
}

TEST_F(PhysicsQuery, DisabledCollidersAndInactiveObjectsAreNotHitUntilTheyReturn) {
    // Names the first box on the axis, or "none" on a miss, so that a miss shows up as a readable
    // mismatch and not as a read through an empty result.
    auto first = [&] {
        auto hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
        return hit ? hit->object->name : std::string("none");
    };
    nearBox->get<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(first(), "mid");
    midBox->setActive(false);
    EXPECT_EQ(first(), "far");
    steps(3);  // a step in between changes nothing
    EXPECT_EQ(first(), "far");
    nearBox->get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(first(), "near");
    // Swaps the two switches: near goes off by its collider while mid comes back by its object,
    // which shows that neither switch disturbs the other.
    nearBox->get<BoxCollider>()->setEnabled(false);
    midBox->setActive(true);
    EXPECT_EQ(first(), "mid");

    // A parent switched off takes its children's colliders along.
    Object& parent = scene().create("parent");
    // The child spans z 1.5 to 2.5, in front of all three boxes, so it is hit first while its
    // parent is active.
    box("child", Vec3(0, 0, 2), Vec3(1), &parent);
    EXPECT_EQ(first(), "child");
    // Only the parent is switched here. Near is still disabled from above, so the next box along
    // the ray is mid.
    parent.setActive(false);
    EXPECT_EQ(first(), "mid");
}

TEST_F(PhysicsQuery, QueriesSeeTransformsMovedSinceTheLastStep) {
    // This step settles the boxes where they were made. No other step follows in this test, so
    // each later result depends on the query itself picking up the changed transform.
    steps(1);
    nearBox->transform().setPosition(Vec3(0, 0, 3));
    auto hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    // The box centre is at 3 and its half depth is 0.5, so the face is at 2.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
    // Moved out of the way, turned and scaled: the ray finds what is there now.
    nearBox->transform().setPosition(Vec3(5, 0, 5));
    midBox->transform().setLocalScale(Vec3(1, 1, 4));  // z 8 .. 12
    hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, midBox);
    EXPECT_NEAR(hit->distance, 8.f, 1e-3);
    midBox->transform().setEulerAngles(Vec3(0, 90, 0));  // now 4 wide in x, 1 deep in z
    hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3);
}

TEST_F(PhysicsQuery, FieldsSetRightAfterAddingAColliderAreTheOnesItJoinsWith) {
    Object& o = scene().create("late");
    o.transform().setPosition(Vec3(0, 0, 2));
    // The fields are set after add() has returned, with no step or refresh() before the first
    // query, so the collider must not be fixed with its default values at the moment it is added.
    auto& c = o.add<SphereCollider>();
    c.radius = 1;
    c.center = Vec3(0, 0, -0.5f);  // sphere from z 0.5 to 2.5
    auto hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &o);
    // The centre is at 2 - 0.5 = 1.5 and the radius is 1, so the front is at 0.5.
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3);
    // Changed later: picked up at the next step, or at once by refresh().
    c.radius = 0.25f;
    // The offset centre is still in force: 1.5 - 0.25 = 1.25.
    c.refresh();
    hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.25f, 1e-3);
    c.center = Vec3(0);
    // No refresh() this time, so the step has to pick up the new centre: 2 - 0.25 = 1.75.
    steps(1);
    hit = world().raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.75f, 1e-3);
}

TEST_F(PhysicsQuery, MaxDistanceAndDegenerateRays) {
    // The near face is at 4.5, so the two limits fall just short of it and just past it.
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0, 0, 1), 4.4f));
    EXPECT_TRUE(world().raycast(Vec3(0), Vec3(0, 0, 1), 4.6f));
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0), 100)) << "no direction";
    // A reach of zero or less and a direction with NaN in it are plain misses, just like the zero
    // direction above.
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0, 0, 1), 0));
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0, 0, 1), -5));
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(NAN, 0, 1), 100));
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0, 1, 0))) << "nothing above";
}

TEST_F(PhysicsQuery, RaycastAllListsEachColliderOnceNearestFirst) {
    // Cast from behind the row, so the expected order is the reverse of the order the boxes were
    // made in. A list in creation order would fail.
    auto hits = world().raycastAll(Vec3(0, 0, 20), Vec3(0, 0, -1));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, farBox);
    EXPECT_EQ(hits[1].object, midBox);
    EXPECT_EQ(hits[2].object, nearBox);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3);
    // A reach of 12 from z 20 ends at z 8, while the near box's back face is at 5.5.
    hits = world().raycastAll(Vec3(0, 0, 20), Vec3(0, 0, -1), 12, ~(1u << 4));
    ASSERT_EQ(hits.size(), 1u) << "the mid box is masked off, the near one out of reach";
    EXPECT_EQ(hits[0].object, farBox);
}

TEST_F(PhysicsQuery, TriggersAreSeenOnlyWhenAskedFor) {
    // The zone spans z 1 to 3, in front of the near box, so it would be the first hit if triggers
    // counted by default.
    Object& zone = box("zone", Vec3(0, 0, 2), Vec3(2));
    zone.get<BoxCollider>()->isTrigger = true;
    // isTrigger was changed on an existing collider, so refresh() applies it at once without a
    // step.
    zone.get<BoxCollider>()->refresh();
    EXPECT_EQ(world().raycast(Vec3(0), Vec3(0, 0, 1))->object, nearBox);
    EXPECT_EQ(world().raycast(Vec3(0), Vec3(0, 0, 1), INFINITY, ~0u, true)->object, &zone);
    EXPECT_EQ(world().raycastAll(Vec3(0), Vec3(0, 0, 1)).size(), 3u);
    EXPECT_EQ(world().raycastAll(Vec3(0), Vec3(0, 0, 1), INFINITY, ~0u, true).size(), 4u);
    // The sphere reaches only to z 2.5, short of the near box at 4.5, which leaves the zone as the
    // sole candidate.
    EXPECT_EQ(world().overlapSphere(Vec3(0, 0, 2), 0.5f).size(), 0u);
    EXPECT_EQ(world().overlapSphere(Vec3(0, 0, 2), 0.5f, ~0u, true).size(), 1u);
}

TEST_F(PhysicsQuery, CompoundBodyReportsTheChildColliderItsObjectAndLayer) {
    // A figure: a rigidbody on the root, a "body" box and a "head" sphere below it.
    Object& root = scene().create("figure");
    root.transform().setPosition(Vec3(3, 0, 0));
    auto& rb = root.add<Rigidbody>();
    // Kinematic, so the step further down does not let the figure fall.
    rb.isKinematic = true;
    // box() takes a world position even when given a parent: x 3 under a root at x 3 puts the
    // torso at 3, not 6. It spans x 2.7 to 3.3 and y -0.5 to 0.5.
    Object& torso = box("torso", Vec3(3, 0, 0), Vec3(0.6f, 1, 0.4f), &root);
    torso.tag = "body";
    torso.layer = 8;
    Object& head = sphere("head", Vec3(3, 0.8f, 0), 0.15f);
    // The head is parented after it was made, and its world position has to survive that. Were (3,
    // 0.8, 0) taken as local, the ray below would meet it at 5.85 and not at 2.85.
    head.transform().setParent(&root.transform());
    head.tag = "head";
    head.layer = 9;
    Object* o[2] = {&torso, &head};
    // Both parts must have found the body on the root, the head even though it was parented late.
    for (Object* part : o) ASSERT_EQ(part->get<Collider>()->attachedRigidbody(), &rb);

    // At y 0.8 the ray passes above the torso's top at 0.5 and through the head's centre: 3 - 0.15
    // = 2.85.
    auto hit = world().raycast(Vec3(0, 0.8f, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &head);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_NEAR(hit->distance, 2.85f, 1e-3);
    // At y 0.3 it passes under the head, whose lowest point is 0.65.
    hit = world().raycast(Vec3(0, 0.3f, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &torso);
    EXPECT_NEAR(hit->distance, 2.7f, 1e-3);
    // From above the head covers the torso; masked by layer, the torso behind it is found.
    struct Case {
        unsigned mask;
        Object* expected;
        float distance;
    } cases[] = {
        {~0u, &head, 4.05f}, {1u << 9, &head, 4.05f}, {1u << 8, &torso, 4.5f}, {1u << 2, nullptr, 0}};
    for (const Case& c : cases) {
        hit = world().raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), INFINITY, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << std::hex << c.mask;
        // A row that expects nothing ends here, since there is no hit to look into.
        if (!hit) continue;
        EXPECT_EQ(hit->object, c.expected) << std::hex << c.mask;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3) << std::hex << c.mask;
    }

    // The animated figure moves; its parts go along, between steps too.
    steps(1);
    // Only the root is moved and no step follows, so the head must be found through its parent's
    // new transform.
    root.transform().setPosition(Vec3(3, 0, 2));
    hit = world().raycast(Vec3(0, 0.8f, 2), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &head);
}

TEST_F(PhysicsQuery, ShapesScaleWithTheirObjects) {
    Object& parent = scene().create("scaled");
    // Ten units up, well clear of the boxes on the z axis.
    parent.transform().setPosition(Vec3(0, 10, 0));
    parent.transform().setLocalScale(Vec3(2));
    Object& capsule = scene().create("capsule", &parent);
    auto& cap = capsule.add<CapsuleCollider>();
    cap.radius = 0.5f;  // world radius 1
    cap.height = 4;     // world length 8, along X
    cap.direction = 0;
    // Rounded shapes are cast to within a few millimetres.
    auto side = world().raycast(Vec3(0, 10, -5), Vec3(0, 0, 1));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.f, 0.01f);
    // The height includes the round ends: 4 doubled is 8, so the tip is at x -4, 6 away. With the
    // caps added on top, the tip would be at -5 and the distance 5.
    auto end = world().raycast(Vec3(-10, 10, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->distance, 6.f, 0.01f);
    // The box is in world space: y reaches 10 + 1 = 11, and z reaches the scaled radius of 1.
    Bounds b = cap.worldBounds();
    EXPECT_NEAR(b.min.x, -4, 1e-4);
    EXPECT_NEAR(b.max.x, 4, 1e-4);
    EXPECT_NEAR(b.max.y, 11, 1e-4);
    EXPECT_NEAR(b.max.z, 1, 1e-4);
}

TEST_F(PhysicsQuery, MeshCollidersAreHitOnEitherFace) {
    Object& ground = scene().create("ground");
    ground.transform().setPosition(Vec3(0, -2, 0));
    auto& mesh = ground.add<MeshCollider>();
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    mesh.indices = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle is broken and left out
    // The point (1, 1) lies on the diagonal the two good triangles share, so this also checks that
    // the seam is not a gap. The distance is 5 + 2 = 7.
    auto down = world().raycast(Vec3(1, 5, 1), Vec3(0, -1, 0));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object, &ground);
    EXPECT_NEAR(down->distance, 7.f, 1e-3);
    EXPECT_NEAR(down->normal.y, 1.f, 1e-4);
    // Both good triangles are wound to face up, so this ray meets their back, and the normal is
    // turned to point down at it.
    auto up = world().raycast(Vec3(1, -5, 1), Vec3(0, 1, 0));
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->normal.y, -1.f, 1e-4) << "the normal faces the caster";
}

TEST_F(PhysicsQuery, SphereCastFindsWhatARayWouldMiss) {
    // A ray 0.8 to the side of the near box misses everything; a sphere of 0.5 grazes it.
    EXPECT_FALSE(world().raycast(Vec3(0.8f, 0, 0), Vec3(0, 0, 1)));
    // The centre passes 0.3 to the side of the edge, so at first touch it is sqrt(0.25 - 0.09) =
    // 0.4 short of it: 4.5 - 0.4 = 4.1.
    auto hit = world().sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, nearBox);
    // The sphere first touches the box's edge (x 0.5, z 4.5) with its centre
    // at z 4.1; sweeps are good to a few centimetres.
    EXPECT_NEAR(hit->distance, 4.1f, 0.03f);
    EXPECT_NEAR(hit->point.x, 0.5f, 0.03f);
    EXPECT_NEAR(hit->point.z, 4.5f, 0.03f);
    hit = world().sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), 100, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, midBox);
    EXPECT_NEAR(hit->distance, 9.1f, 0.03f);
    // A reach of 4.0 ends 0.1 before the first touch, a gap wider than the 0.03 allowed for sweep
    // error.
    EXPECT_FALSE(world().sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), 4.0f));
    EXPECT_FALSE(world().sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), 100, 1u << 0));
}

TEST_F(PhysicsQuery, LinecastTellsWhetherSomethingIsBetween) {
    // The segment runs through near and on into mid, and the nearer of the two is reported.
    auto blocked = world().linecast(Vec3(0), Vec3(0, 0, 12));
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->object, nearBox);
    EXPECT_FALSE(world().linecast(Vec3(0), Vec3(0, 0, 4)));
    EXPECT_FALSE(world().linecast(Vec3(0, 2, 0), Vec3(0, 2, 20)));
    EXPECT_FALSE(world().linecast(Vec3(0, 0, 2), Vec3(0, 0, 2))) << "a point blocks nothing";
    EXPECT_EQ(world().linecast(Vec3(0), Vec3(0, 0, 12), 1u << 4)->object, midBox);
}

TEST_F(PhysicsQuery, OverlapSphereFindsTouchingCollidersOnly) {
    // Sorted by name, so the checks do not depend on the order in which the query lists colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->object().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The centre is exactly 2 from both near's back face at 5.5 and mid's front face at 9.5, so
    // 2.1 touches both and 1.9 neither.
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 7.5f), 2.1f)),
              (std::vector<std::string>{"mid", "near"}));
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 7.5f), 1.9f)), (std::vector<std::string>{}));
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 7.5f), 2.1f, 1u << 4)),
              (std::vector<std::string>{"mid"}));
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 15), 0.1f)), (std::vector<std::string>{"far"}))
        << "a sphere inside a box touches it";
    // A zero radius finds nothing, even with its centre inside the far box.
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 15), 0)), (std::vector<std::string>{}));
}

TEST_F(PhysicsQuery, PartsMovedWithinTheirBodyAreFoundWhereTheyAreNow) {
    // One rigidbody, two parts; the arm swings while the body stands still.
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        // The first robot stays in the scene, so the second is built 10 further along z, out of
        // its way.
        float z = kinematic ? 30.f : 40.f;
        Object& root = scene().create("robot");
        root.transform().setPosition(Vec3(0, 20, z));
        auto& rb = root.add<Rigidbody>();
        rb.isKinematic = kinematic;
        // Without gravity the dynamic body has no reason to leave y 20, so any movement would come
        // from the arm being moved.
        rb.useGravity = false;
        box("trunk", Vec3(0, 20, z), Vec3(1), &root);
        Object& arm = box("arm", Vec3(1, 20, z), Vec3(0.2f), &root);
        // Lets the body take in the arm at x 1 before it moves, so that the old place is there to
        // go stale.
        steps(1);
        arm.transform().setLocalPosition(Vec3(-1, 0, 0));
        auto hit = world().raycast(Vec3(-1, 25, z), Vec3(0, -1, 0));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, &arm);
        // The arm is 0.2 high, so its top is at 20.1 and 25 - 20.1 = 4.9.
        EXPECT_NEAR(hit->distance, 4.9f, 0.01f);
        // The place the arm left must be empty, or the part would be found twice.
        EXPECT_FALSE(world().raycast(Vec3(1, 25, z), Vec3(0, -1, 0)));
        steps(2);
        EXPECT_NEAR(root.transform().position().y, 20, 1e-4) << "the body stayed put";
        EXPECT_EQ(world().raycast(Vec3(-1, 25, z), Vec3(0, -1, 0))->object, &arm);
    }
}
