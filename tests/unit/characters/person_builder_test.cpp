// A person built from mission data standing in a small scene: the aim ray
// meets its tagged limbs (not its whole-body capsule), and when it dies it
// falls and comes to rest on the ground.
#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/anim/Humanoid.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Visuals.h"
#include "game/characters/AIWayPoints.h"
#include "game/characters/BezierMover.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/characters/Characters_AI.h"
#include "game/mission/DoNotKillCafcs.h"
#include "game/sniper/Player_Controller.h"
#include "scenes/PersonBuilder.h"
#include "tests/unit/characters/CharacterFixture.h"

namespace chartest {
namespace {

using game::CharacterGenericHandler;

// Builds people from specs through the scene builders, steps the simulated scene, then checks what
// the resulting objects do. The fixture supplies a ground box, a sample armed guard and a shot
// helper that casts a ray from a fixed eye point. The guard tests check limb hits, controller
// wiring and the fall after death, while the others cover a civilian, its dead-body template and a
// wanderer. Objects change only when frames or seconds are advanced, so where a check stands
// relative to those calls decides which state it sees.
struct BuiltPerson : CharacterFixture {
    engine::PhysicsWorld& physics() { return scene().system<engine::PhysicsWorld>(); }

    void SetUp() override {
        CharacterFixture::SetUp();
        mission(12);  // no arrival rule
        Object& ground = scene().create("Ground");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, the level at
        // which people are placed. It reaches 20 units each way in x and z, which covers every
        // position used here.
        ground.add<engine::BoxCollider>().size = Vec3(40, 1, 40);
    }
    static scenes::PersonSpec guard() {
        scenes::PersonSpec s;
        s.name = "mission3Char1";
        s.position = Vec3(2, 0, 5);
        s.yaw = 180;  // faces -Z, toward a marksman at the origin
        s.characterClass = 2;
        s.releventState = "idle";
        s.soldierType = "stopper";
        s.rifle = true;
        s.look.role = "guard";
        s.destination = Vec3(2, 0, 20);
        s.lookingDirection = Vec3(0, 1.6f, 0);
        s.path.waypoints = {{2, 0, 5}, {2, 0, 12}, {6, 0, 12}};
        return s;
    }
    // What a shot from the marksman's eye through `target` meets first.
    std::optional<engine::RaycastHit> shotAt(Vec3 target) {
        // Shares the guard's x of 2 and stands 15 units in front of him, well within the ray's
        // length of 100. The target must differ from this point, or the direction cannot be
        // normalized.
        Vec3 eye(2, 1.2f, -10);
        return physics().raycast(eye, glm::normalize(target - eye), 100);
    }
};

TEST_F(BuiltPerson, TheAimRayMeetsTheTaggedLimbsAndFindsTheController) {
    Object& o = scenes::buildPerson(scene(), guard());
    frames(2);
    auto* c = o.get<CharacterGenericHandler>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(o.name, "mission3Char1");
    Object* head = scenes::personPart(o, "head");
    Object* chest = scenes::personPart(o, "body");
    ASSERT_TRUE(head && chest);

    // The offset is in the head joint's own space, so the aim point follows the current pose and
    // the 180 degree yaw instead of relying on a fixed world height.
    auto headHit = shotAt(head->transform().transformPoint(Vec3(0, 0.13f, 0)));
    ASSERT_TRUE(headHit);
    EXPECT_EQ(headHit->object->tag, "head");
    EXPECT_EQ(headHit->object->getInParent<CharacterGenericHandler>(), c);
    EXPECT_EQ(headHit->object->transform().parent()->parent()->parent(), &o.transform())
        << "Head below Spine below Hips below the person";

    auto bodyHit = shotAt(chest->transform().transformPoint(Vec3(0, 0.22f, 0)));
    ASSERT_TRUE(bodyHit);
    EXPECT_EQ(bodyHit->object->tag, "body");
    EXPECT_EQ(bodyHit->object->getInParent<CharacterGenericHandler>(), c);

    // The living capsule wraps the body but never stops a shot or a bullet.
    ASSERT_TRUE(c->mainCapsule);
    EXPECT_TRUE(c->mainCapsule->isTrigger);
    EXPECT_EQ(c->mainCapsule->object().layer, scenes::kBodyCapsuleLayer);
    // The chest lies inside the capsule's bounds, so the body shot above had to pass over the
    // capsule to report the limb.
    EXPECT_TRUE(c->mainCapsule->worldBounds().contains(chest->transform().position()));
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_TRUE(physics().isLayerCollisionIgnored(scenes::kBodyCapsuleLayer, layer)) << layer;
    // The same eye point, looking straight along +Z. The mask ~0u admits every layer and the final
    // true asks for triggers, so the capsule has to turn up among the hits.
    auto all = physics().raycastAll(Vec3(2, 1.2f, -10), Vec3(0, 0, 1), 100, ~0u, true);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](auto& h) {
        return h.collider == c->mainCapsule.get();
    })) << "it is there for queries that ask for triggers";
}

TEST_F(BuiltPerson, TheControllerIsWiredAsTheDataSays) {
    Object& o = scenes::buildPerson(scene(), guard());
    frames(1);
    auto& c = *o.get<CharacterGenericHandler>();
    EXPECT_EQ(c.characterClass, 2);
    EXPECT_EQ(c.soldierType, "stopper");
    ASSERT_TRUE(c.destination && c.lookingDirection && c.muzzleFlash && c.gun && c.irraleventSounds);
    EXPECT_EQ(c.destination->transform().position(), Vec3(2, 0, 20));
    EXPECT_EQ(c.lookingDirection->transform().position(), Vec3(0, 1.6f, 0));
    EXPECT_FALSE(c.destination->transform().isChildOf(&o.transform())) << "points stay put while he walks";
    EXPECT_TRUE(c.muzzleFlash->transform().isChildOf(&c.gun->transform()));
    EXPECT_FALSE(c.muzzleFlash->activeSelf());
    EXPECT_NE(c.muzzleFlash->get<engine::SpriteRenderer>(), nullptr);
    ASSERT_TRUE(c.deathSound);
    EXPECT_EQ(c.deathSound->name, "death");
    ASSERT_TRUE(c.thisMover && c.thisAnimation && c.thisArrowManager && c.ragDollDie);
    auto& mover = *c.thisMover;
    ASSERT_TRUE(mover.waypointscontainer);
    auto* list = mover.waypointscontainer->get<game::AIWayPoints>();
    ASSERT_NE(list, nullptr);
    // The count is asserted before the list is indexed; a shorter list would make the next line
    // read past its end.
    ASSERT_EQ(list->waypoints.size(), 3u);
    EXPECT_EQ(list->waypoints[1]->transform().position(), Vec3(2, 0, 12));
    EXPECT_FALSE(mover.enabled()) << "he stands until his state makes him walk";
    // The flag is static, not a field of this guard, so it is raised for the whole game. The mover
    // check has to come first, while he is still in the "idle" state from his spec; one frame then
    // lets his controller react.
    game::Player_Controller::chaosNow = true;
    frames(1);
    EXPECT_EQ(c.releventState, "shoot") << "a stopper with a destination fires on the alarm";
}

// Civilians get "pedestrian" limbs and head, no enemy controller, and a
// follower for their own controller; their dead body falls as scenery.
TEST_F(BuiltPerson, ACiviliansEveryLimbIsPedestrianAndItsBodyIsScenery) {
    scenes::PersonSpec s;
    s.name = "civilian13_1";
    s.hitTag = "pedestrian";
    s.enemyController = false;
    s.releventState = "walking";
    s.look.role = "civilian";
    s.path.waypoints = {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}};
    Object& o = scenes::buildPerson(scene(), s);
    EXPECT_EQ(o.get<CharacterGenericHandler>(), nullptr);
    EXPECT_NE(o.getByClass("BezierMover"), nullptr);
    EXPECT_TRUE(o.getByClass("BezierMover")->enabled()) << "a walking civilian walks from the start";
    for (const char* path : engine::humanoid::kJoints) EXPECT_EQ(o.child(path)->tag, "pedestrian") << path;

    // The templates must be registered before the instantiate call below, which asks for one by
    // its key.
    scenes::registerPersonTemplates();
    // Spawned at x = 8, clear of the civilian's path, which stays between x = 0 and 5, and still
    // above the ground box. The quaternion is the identity, with w first.
    Object& body =
        scene().instantiate(scenes::kCivilianRagdollTemplate, Vec3(8, 0, 0), engine::Quat(1, 0, 0, 0));
    for (const char* path : engine::humanoid::kJoints) EXPECT_EQ(body.child(path)->tag, "Untagged") << path;
    Object* pool = body.child("BloodPool");
    ASSERT_NE(pool, nullptr);
    // Half a second beyond the 3 s delay, so frame rounding cannot decide the result.
    seconds(3.5f);
    EXPECT_TRUE(pool->activeSelf()) << "its pool shows 3 s after it fell";
    EXPECT_LT(body.child(engine::humanoid::kHips)->transform().position().y, 0.5f) << "it lies on the ground";
}

// Dead: the limbs fall under physics, land on the ground box and rest there.
TEST_F(BuiltPerson, AfterDeathTheBodyFallsAndComesToRestOnTheGround) {
    Object& o = scenes::buildPerson(scene(), guard());
    frames(5);
    auto& c = *o.get<CharacterGenericHandler>();
    float standing = o.child(engine::humanoid::kHead)->transform().position().y;
    // Shows that the head starts high; without this, the limit of 0.6 after the fall would not
    // prove that anything fell.
    EXPECT_GT(standing, 1.4f);
    c.dead = true;
    // Long enough to fall and settle, yet short of the 6 s at which the body is hidden. The later
    // 2.1 s brings the total to 6.1 s, just past that point.
    seconds(4);
    // Starting values outside the expected range, so the first body replaces both height extremes.
    float highest = -1, lowest = 10, fastest = 0;
    for (auto& rb : c.bodies) {
        // A kinematic body ignores gravity, so each limb must have been released for the fall to
        // be physical.
        ASSERT_FALSE(rb->isKinematic);
        float y = rb->transform().position().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        fastest = std::max(fastest, glm::length(rb->velocity()));
    }
    EXPECT_LT(highest, 0.6f) << "lying down";
    EXPECT_GT(lowest, -0.05f) << "on the ground, not through it";
    EXPECT_LT(fastest, 0.3f) << "at rest";
    EXPECT_TRUE(o.activeSelf());
    seconds(2.1f);
    EXPECT_FALSE(o.activeSelf()) << "hidden 6 s after death";
}

TEST_F(BuiltPerson, AWandererWalksTheNavigationMesh) {
    // The wanderer picks its destinations on this mesh, so it is built first, once SetUp has
    // placed the ground.
    ASSERT_TRUE(scene().system<engine::NavMeshWorld>().build());
    scenes::WandererSpec w;
    w.name = "Stroller";
    w.position = Vec3(-3, 0, -3);
    w.wanderRadius = 6;
    Object& o = scenes::buildWanderer(scene(), w);
    EXPECT_NE(o.get<game::Characters_AI>(), nullptr);
    EXPECT_EQ(o.child(engine::humanoid::kHead)->tag, "pedestrian");
    frames(1);
    // Read after the first frame, so any shift during that frame does not count as walking. The
    // distance checked below is the straight line from here, not the length of the route.
    Vec3 start = o.transform().position();
    seconds(2);
    EXPECT_GT(glm::distance(o.transform().position(), start), 0.5f);
    EXPECT_TRUE(o.get<engine::Animation>()->isPlaying("walk"));
}

}  // namespace
}  // namespace chartest
