// Agents walking a built mesh through real frames: arrival in scaled time,
// braking to the stopping distance, pausing, turning, paths around walls,
// and what happens when the agent, its target or the mesh change under it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/time/Time.h"
#include "tests/unit/nav/NavLevel.h"

using namespace engine;
using navtest::Ground;
using navtest::insideFootprint;
using navtest::standing;

namespace {

// Walks a single agent over a freshly built mesh in steps of a sixtieth of a second and compares
// its position, path and speed with values worked out by hand. A test first calls `load`, which
// builds the mesh, creates the agent and fills the pointers the helpers use, then sets a
// destination and plays frames through `runUntil` or `run`. Frame counts follow real time while
// the agent moves in scaled time, so a slowed or halted clock still lets a test finish. The clock
// and input are static state shared between tests, hence the resets.
constexpr float kFrame = 1.f / 60;

struct NavAgents : ::testing::Test {
    Runtime rt;
    Scene* scene = nullptr;
    NavMeshAgent* agent = nullptr;
    Ground ground{40};

    void SetUp() override {
        Time::reset();
        Input::reset();
    }
    // A time scale set by one test would otherwise carry over into the next.
    void TearDown() override { Time::reset(); }

    // A 40 m ground with the boxes, and one agent standing at `start`.
    void load(std::vector<NavBox> boxes, Vec3 start = {-4, 0, 0}) {
        // Boxes and start are captured by value because the scene keeps the builder until it is
        // loaded. The builder also sets `agent`, so that pointer is valid only after `loadScene`,
        // and a second `load` points it at a new agent.
        rt.scenes().addScene(0, "Nav", [this, boxes, start](Scene& s) {
            s.system<NavMeshWorld>().buildFromTriangles(ground.vertices, ground.indices, boxes);
            auto& o = s.create("walker");
            o.transform().setPosition(start);
            agent = &o.add<NavMeshAgent>();
        });
        rt.scenes().loadScene(0);
        scene = rt.scenes().active();
    }
    Vec3 position() const { return agent->transform().position(); }
    NavMeshWorld& nav() { return scene->system<NavMeshWorld>(); }
    // Plays frames until `done` holds (checked after each frame) or `limit`
    // real seconds pass; the real seconds played.
    double runUntil(const std::function<bool()>& done, double limit,
                    const std::function<void()>& eachFrame = {}) {
        // The limit counts unscaled seconds; scaled ones would stand still at time scale 0 and the
        // loop would never end. Running out of time raises no failure, so callers check the
        // outcome themselves.
        const double begin = Time::unscaledTime();
        while (Time::unscaledTime() - begin < limit) {
            rt.frame(kFrame);
            // Runs before `done`, so the frame of arrival is checked too. A failed ASSERT inside
            // the callback leaves only the callback, and the frames play on.
            if (eachFrame) eachFrame();
            if (done()) break;
        }
        return Time::unscaledTime() - begin;
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    // Also true when no path was ever set, so tests assert `setDestination` first and check the
    // position afterwards.
    bool arrived() const { return !agent->hasPath(); }
};

}  // namespace

TEST_F(NavAgents, ArrivesInTheTimeItsSpeedAndAccelerationGiveInScaledTime) {
    struct Case {
        float timeScale, acceleration;
        double scaledSeconds;  // 10 m at 2 m/s, plus speed / acceleration for speeding up and braking
    };
    // 10 m at 2 m/s is 5 s, and 2 / 8 adds 0.25 s. An acceleration of 0 means full speed at once,
    // hence 5.0.
    for (const Case& c : {Case{1, 8, 5.25}, Case{0.5f, 8, 5.25}, Case{2, 8, 5.25}, Case{1, 0, 5.0}}) {
        SCOPED_TRACE(testing::Message()
                     << "time scale " << c.timeScale << ", acceleration " << c.acceleration);
        load({});
        agent->speed = 2;
        agent->acceleration = c.acceleration;
        Time::setTimeScale(c.timeScale);
        ASSERT_TRUE(agent->setDestination({6, 0, 0}));
        // The path is planned within the call, so its length can be read before a frame is played.
        EXPECT_FALSE(agent->pathPending());
        EXPECT_NEAR(agent->remainingDistance(), 10, 0.01f);

        const double realSeconds = c.scaledSeconds / c.timeScale;
        // Speeding up and braking mirror each other, so half the time is also half the way: 5 m
        // left, at full speed.
        const double half = runUntil([] { return false; }, realSeconds / 2);
        EXPECT_NEAR(agent->velocity().x, 2, 0.01f) << "at full speed midway";
        EXPECT_NEAR(agent->remainingDistance(), 5, 0.1f);
        const double took = half + runUntil([&] { return arrived(); }, realSeconds);
        // At time scale 2 the walk lasts 157.5 frames, so ending on a whole frame puts it about
        // 0.017 scaled seconds off, just inside the tolerance.
        EXPECT_NEAR(took * c.timeScale, c.scaledSeconds, 0.02) << "scaled seconds, within a frame";
        EXPECT_NEAR(glm::distance(position(), Vec3(6, 0, 0)), 0, 0.01f);
        EXPECT_EQ(agent->velocity(), Vec3(0));
        EXPECT_EQ(agent->remainingDistance(), 0);
        EXPECT_NEAR(agent->destination().x, 6, 0.01f);
        Time::reset();
    }
}

TEST_F(NavAgents, StandsStillWhileTheTimeScaleIsZero) {
    load({});
    agent->speed = 2;
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    Time::setTimeScale(0);
    run(3);
    EXPECT_NEAR(position().x, -4, 1e-5f);
    EXPECT_TRUE(agent->hasPath());
    Time::setTimeScale(1);
    run(1);
    // A second at 2 m/s, less about 0.25 m lost to speeding up, brings it near -2.25.
    EXPECT_GT(position().x, -3);
}

TEST_F(NavAgents, StopsTheStoppingDistanceShortOfTheDestination) {
    struct Case {
        float stoppingDistance;
        float stopX;
    };
    // The goal is at x = 6, so 1.5 m short is 4.5. A distance of 20 exceeds the whole 10 m path:
    // the agent drops the path without taking a step.
    for (const Case& c : {Case{1.5f, 4.5f}, Case{9.5f, -3.5f}, Case{20, -4}}) {
        SCOPED_TRACE(c.stoppingDistance);
        load({});
        agent->stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent->setDestination({6, 0, 0}));
        runUntil([&] { return arrived(); }, 10);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_NEAR(position().x, c.stopX, 0.01f);
        run(1);
        EXPECT_NEAR(position().x, c.stopX, 0.01f) << "and stays there";
    }
}

TEST_F(NavAgents, WalksAroundAWallWithoutSteppingIntoIt) {
    const NavBox wall = standing(0, 2, {1, 3, 12}, 20);
    load({wall});
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    EXPECT_GE(agent->remainingCorners().size(), 2u);
    const float around = agent->remainingDistance();
    EXPECT_GT(around, 11);
    const double took = runUntil([&] { return arrived(); }, 20,
                                 [&] {
                                     // The mesh keeps 0.4 m free around boxes; 0.35 leaves 5 cm
                                     // for rounding.
                                     ASSERT_FALSE(insideFootprint(wall, position(), 0.35f))
                                         << "at " << position().x << ", " << position().z;
                                 });
    EXPECT_NEAR(glm::distance(position(), Vec3(6, 0, 0)), 0, 0.01f);
    // 3.5 m/s and 8 m/s² are the agent's defaults. A 14 m path would take 4 + 0.44 s, which leaves
    // no time for slowing down at the bends.
    EXPECT_NEAR(took, around / 3.5f + 3.5f / 8, 0.1) << "the walk is as long as the path";
}

TEST_F(NavAgents, IsStoppedPausesTheWalkAndClearingItWalksOn) {
    load({});
    agent->speed = 2;
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    run(1);
    agent->isStopped = true;
    // The flag gets one frame to take effect before the position is noted; from then on it must
    // not change at all.
    rt.frame(kFrame);
    const Vec3 held = position();
    run(1);
    EXPECT_EQ(position(), held);
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // The path is kept during the pause, so clearing the flag is enough to walk on.
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    runUntil([&] { return arrived(); }, 10);
    EXPECT_NEAR(position().x, 6, 0.01f);
}

TEST_F(NavAgents, TurnsToFaceItsMotionAtItsAngularSpeed) {
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn);
        load({}, {-10, 0, 0});
        agent->updateRotation = turn;
        agent->angularSpeed = 120;
        ASSERT_TRUE(agent->setDestination({10, 0, 0}));  // along +X: yaw 90 from its start at yaw 0
        // 120 degrees a second for 0.375 s is 45 degrees; the 2.5 tolerance covers one frame's
        // turn of 2 degrees. The full 90 is reached after 0.75 s, well before the 20 m walk ends.
        run(0.375);
        EXPECT_NEAR(agent->transform().eulerAngles().y, turn ? 45 : 0, 2.5f);
        run(0.625);
        EXPECT_NEAR(agent->transform().eulerAngles().y, turn ? 90 : 0, 0.01f);
        EXPECT_NEAR(agent->transform().eulerAngles().x, 0, 0.01f) << "upright";
    }
}

TEST_F(NavAgents, FindsItselfOnTheMeshOrSaysItCannot) {
    load({standing(10, 10, {6, 4, 6})}, {-4, 0.3f, 0});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(position().y, 0, 0.01f) << "feet put on the ground";

    EXPECT_FALSE(agent->setDestination({-4, 0, 100})) << "far off the mesh";
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Invalid);

    // The agent accepts a partial path and returns true, whereas `findPath` on the mesh returns
    // false for one.
    ASSERT_TRUE(agent->setDestination({10, 4, 10})) << "a roof: as near as it can get";
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    runUntil([&] { return arrived(); }, 20);
    EXPECT_NEAR(position().y, 0, 0.01f);
    EXPECT_TRUE(insideFootprint(standing(10, 10, {6, 4, 6}), position(), 2)) << "beside the building";

    EXPECT_TRUE(agent->warp({3, 0.5f, 3}));
    EXPECT_NEAR(position().y, 0, 0.01f);
    // A failed warp still moves the object, leaving the agent off the mesh.
    EXPECT_FALSE(agent->warp({100, 0, 0}));
    EXPECT_EQ(position(), Vec3(100, 0, 0));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({0, 0, 0})) << "an agent off the mesh cannot plan";
}

TEST_F(NavAgents, PlansAgainWhenMovedByGameCodeOrGivenANewMesh) {
    load({});
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    run(0.5);
    // Moved through the transform rather than `warp`: the agent has to notice the jump itself and
    // plan again to the same goal.
    agent->transform().setPosition({0, 0, 8});
    runUntil([&] { return arrived(); }, 10);
    EXPECT_NEAR(glm::distance(position(), Vec3(6, 0, 0)), 0, 0.01f) << "went on from where it was put";

    // A wall appears across the way: the agent goes around it.
    const NavBox wall = standing(0, 0, {1, 3, 12});
    agent->warp({-6, 0, 0});
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    run(0.5);
    // About 11 m of the straight way is left by now. The checks below come before another frame,
    // so the longer path must already be there when asked for.
    ASSERT_TRUE(nav().buildFromTriangles(ground.vertices, ground.indices, {wall}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_GT(agent->remainingDistance(), 12);
    runUntil([&] { return arrived(); }, 20, [&] { ASSERT_FALSE(insideFootprint(wall, position(), 0.35f)); });
    EXPECT_NEAR(position().x, 6, 0.01f);

    nav().clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({0, 0, 0}));
}

TEST_F(NavAgents, ADisabledAgentStaysAndForgetsItsPath) {
    load({});
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    run(0.5);
    agent->setEnabled(false);
    // Noted without a frame in between: disabling halts the agent at once, unlike the pause above,
    // and also discards its path.
    const Vec3 held = position();
    EXPECT_FALSE(agent->setDestination({6, 0, 0}));
    run(1);
    EXPECT_EQ(position(), held);
    agent->setEnabled(true);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavAgents, FollowsTheSurfaceHeightUnderItsBaseOffset) {
    load({standing(0, 0, {4, 0.4f, 4})}, {-6, 1.2f, 0});
    agent->baseOffset = 1;
    // The offset is set only after loading, so the agent is placed again to take it into account.
    agent->warp({-6, 1.2f, 0});
    EXPECT_NEAR(position().y, 1, 0.01f) << "the object's origin 1 m above its feet";
    ASSERT_TRUE(agent->setDestination({6, 0, 0}));
    float highest = 0;
    runUntil([&] { return arrived(); }, 20,
             [&] {
                 // The step reaches 2 m either way; staying within 1.2 m keeps clear of its edges,
                 // where the height changes. On top it is 0.4 + 1 = 1.4.
                 if (std::abs(position().x) < 1.2f) {
                     EXPECT_NEAR(position().y, 1.4f, 0.01f) << "up on the step";
                 }
                 highest = std::max(highest, position().y);
             });
    // Proves the step was crossed: on a way around it the check above would never run.
    EXPECT_NEAR(highest, 1.4f, 0.01f);
    EXPECT_NEAR(position().y, 1, 0.01f);
    EXPECT_NEAR(position().x, 6, 0.01f);
}
