// The wanderer's timer, the pointer-turning object, the ragdoll switch and
// the blood pools of the dead-body templates.
#include <glm/geometric.hpp>

#include <set>

#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Visuals.h"
#include "game/characters/CharacterRotating.h"
#include "game/characters/Characters_AI.h"
#include "game/characters/RagDollActivator.h"
#include "game/characters/Ragdoll.h"
#include "game/characters/RagdollHandler.h"
#include "tests/unit/characters/CharacterFixture.h"

namespace chartest {
namespace {

using engine::Time;

// --- the wanderer --------------------------------------------------------------------------------

struct Wanderer : CharacterFixture {
    game::Characters_AI* ai = nullptr;
    engine::NavMeshAgent* agent = nullptr;

    void SetUp() override {
        CharacterFixture::SetUp();
        Object& ground = scene().create("Ground");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.add<engine::BoxCollider>().size = Vec3(60, 1, 60);
        ASSERT_TRUE(scene().system<engine::NavMeshWorld>().build());
        Object& o = scene().create("Wanderer");
        agent = &o.add<engine::NavMeshAgent>();
        ai = &o.add<game::Characters_AI>();
        ai->wanderRadius = 8;
    }
    // Frames until the wanderer next picks a destination (its timer goes back to 0).
    int framesToNextPick(int limit = 60 * 20) {
        for (int i = 1; i <= limit; ++i) {
            float before = ai->timer;
            frames(1);
            if (ai->timer < before) return i;
        }
        return -1;
    }
};

TEST_F(Wanderer, PicksAtOnceThenEveryIntervalWhichStaysFixedWhileEnabled) {
    float interval = ai->wanderTimer;
    EXPECT_EQ(ai->timer, interval) << "due when enabled";
    frames(1);
    EXPECT_EQ(ai->timer, 0) << "the first destination in the first frame";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LE(glm::distance(agent->destination(), Vec3(0)), ai->wanderRadius * 2);
    for (int lap = 0; lap < 3; ++lap) {
        int n = framesToNextPick();
        EXPECT_NEAR(n / 60.f, interval, 1.5f / 60) << "lap " << lap;
        EXPECT_EQ(ai->wanderTimer, interval);
    }
    // Every draw is a whole number of seconds from 5 to 9, and all of them come up.
    std::set<float> draws;
    for (int i = 0; i < 60; ++i) {
        ai->setEnabled(false);
        ai->setEnabled(true);
        EXPECT_EQ(ai->timer, ai->wanderTimer);
        draws.insert(ai->wanderTimer);
    }
    EXPECT_EQ(draws, (std::set<float>{5, 6, 7, 8, 9}));
}

TEST_F(Wanderer, WithoutAMeshPointNearbyItTriesAgainNextFrame) {
    scene().system<engine::NavMeshWorld>().clear();
    frames(3);
    EXPECT_GE(ai->timer, ai->wanderTimer) << "still due";
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(scene().system<engine::NavMeshWorld>().build());
    frames(1);
    EXPECT_EQ(ai->timer, 0);
    EXPECT_TRUE(agent->hasPath());
}

// --- turning toward the pointer -------------------------------------------------------------------

struct Turning : CharacterFixture {
    // A camera straight above `offset` from the object, looking down; the
    // pointer at the middle of the screen, so its world point lies at
    // `offset` from the object on the object's level.
    game::CharacterRotating& turner(Vec3 offset) {
        Object& cam = point("Camera", Vec3(0, 1, 0) + offset + Vec3(0, 10, 0));
        cam.transform().setEulerAngles(Vec3(90, 0, 0));
        auto& c = cam.add<engine::Camera>();
        Object& o = point("Turner", Vec3(0, 1, 0));
        o.transform().setEulerAngles(Vec3(0, 50, 0));
        auto& r = o.add<game::CharacterRotating>();
        r.cam = &c;
        engine::Input::queuePointer(
            engine::Vec2(engine::Screen::width() / 2.f, engine::Screen::height() / 2.f), false);
        return r;
    }
};

TEST_F(Turning, SettlesAtYaw0TowardNegativeXAndMinus90TowardNegativeZ) {
    struct Case {
        Vec3 offset;
        float yaw;
    };
    for (Case c : {Case{{-3, 0, 0}, 0}, Case{{0, 0, -3}, -90}}) {
        SCOPED_TRACE(c.yaw);
        auto& r = turner(c.offset);
        frames(1);
        float first = engine::wrapAngle180(r.transform().eulerAngles().y);
        EXPECT_GT(std::abs(first - 50), 1) << "it starts to turn";
        EXPECT_GT(std::abs(first - c.yaw), 5) << "but not at once";
        seconds(2);
        EXPECT_NEAR(engine::wrapAngle180(r.transform().eulerAngles().y - c.yaw), 0, 0.1f);
        EXPECT_NEAR(r.transform().up().y, 1, 1e-4f) << "only about the vertical";
        scene().destroy(&r.object());
        scene().destroy(scene().find("Camera"));
        frames(1);
    }
}

TEST_F(Turning, ThePointerIsProjectedThroughTheCameraAtTheGivenDepth) {
    Object& cam = point("Camera", Vec3(2, 10, 3));
    cam.transform().setEulerAngles(Vec3(90, 0, 0));
    auto& c = cam.add<engine::Camera>();
    c.fieldOfView = 90;
    float w = engine::Screen::width(), h = engine::Screen::height();
    Vec3 centre = game::CharacterRotating::screenToWorldPoint(c, {w / 2, h / 2}, 10);
    EXPECT_NEAR(glm::distance(centre, Vec3(2, 0, 3)), 0, 1e-4f);
    // Looking down with no yaw, the screen's top edge lies toward +Z; at 90
    // degrees the edge is as far off the axis as the depth.
    Vec3 top = game::CharacterRotating::screenToWorldPoint(c, {w / 2, 0}, 10);
    EXPECT_NEAR(glm::distance(top, Vec3(2, 0, 13)), 0, 1e-3f);
    Vec3 right = game::CharacterRotating::screenToWorldPoint(c, {w, h / 2}, 10);
    EXPECT_NEAR(right.x, 2 + 10 * w / h, 1e-3f);
}

// --- ragdoll switch and blood pools -------------------------------------------------------------

using Pools = CharacterFixture;

TEST_F(Pools, TheRagdollSwitchMakesEveryBodyBelowItKinematicWhenItStarts) {
    Object& root = scene().create("Body");
    Object& limb = scene().create("Limb", &root);
    Object& hidden = scene().create("Hidden", &limb);
    for (Object* o : {&limb, &hidden}) {
        o->add<engine::BoxCollider>();
        o->add<engine::Rigidbody>();
    }
    hidden.setActive(false);
    auto& a = root.add<game::RagDollActivator>();
    frames(1);
    ASSERT_EQ(a.bodies.size(), 2u) << "inactive limbs too";
    for (auto& rb : a.bodies) EXPECT_TRUE(rb->isKinematic);
}

// The pool of a body spawned under the bullet camera's slow motion shows
// 1.5 scaled seconds later: at 0.05 that is 30 real seconds. It takes the
// height and side of the point on the body, and the depth of the body itself.
TEST_F(Pools, RagdollShowsItsPoolAfterOnePointFiveScaledSecondsAtItsOwnDepth) {
    Object& body = point("DeadBody", Vec3(1, 0, 4));
    Object& pool = scene().create("Pool", &body);
    pool.setActive(false);
    Object& hips = scene().create("Hips", &body);
    auto& r = body.add<game::Ragdoll>();
    r.blood = &pool;
    r.bloodPoint = &hips;
    Time::setTimeScale(0.05f);
    frames(1);
    hips.transform().setPosition(Vec3(3, 0.3f, 9));  // the body slid away along z
    seconds(29.8f);
    EXPECT_FALSE(pool.activeSelf());
    seconds(0.4f);
    EXPECT_TRUE(pool.activeSelf());
    EXPECT_NEAR(glm::distance(pool.transform().position(), Vec3(3, 0.1f, 4)), 0, 1e-4f);
}

TEST_F(Pools, RagdollHandlerLaysItsPoolFlatInTheWorldAndShowsItAtThePointAfterThreeSeconds) {
    Object& body = point("DeadBody", Vec3(0, 0, 0));
    Object& pool = scene().create("Pool", &body);
    pool.transform().setLocalPosition(Vec3(0, 1, 0));
    pool.setActive(false);
    Object& hips = scene().create("Hips", &body);
    auto& h = body.add<game::RagdollHandler>();
    h.blood = &pool;
    h.bloodPoint = &hips;
    frames(1);
    EXPECT_EQ(pool.transform().parent(), nullptr) << "no longer moves with the body";
    EXPECT_NEAR(glm::dot(pool.transform().forward(), Vec3(0, -1, 0)), 1, 1e-4f) << "Euler (90, 0, 0)";
    EXPECT_EQ(pool.transform().position(), Vec3(0, 1, 0)) << "where it was";
    body.transform().setPosition(Vec3(5, 0, 0));
    hips.transform().setPosition(Vec3(6, 0.1f, 2));
    Time::setTimeScale(0.5f);
    seconds(5.9f);
    EXPECT_FALSE(pool.activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(pool.activeSelf());
    EXPECT_NEAR(glm::distance(pool.transform().position(), Vec3(6, 0.1f, 2)), 0, 1e-4f);
}

}  // namespace
}  // namespace chartest
