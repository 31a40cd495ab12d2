// Navigation mesh queries on small built levels: paths around solid boxes,
// partial paths to cut-off goals, nearest points (never inside a wall),
// straight-line walks over the mesh, and heights on the surface.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/Navigation.h"
#include "tests/unit/nav/NavLevel.h"

using namespace engine;
using navtest::Ground;
using navtest::insideFootprint;
using navtest::standing;

namespace {

// Builds small levels from a flat ground and boxes, then asks the mesh for paths, nearest points
// and straight walks and compares the answers with distances worked out from the boxes. The
// fixture supplies the ground, two stock boxes and a `build` helper that replaces the previous
// mesh, so a test can loop over several levels. Checks against boxes allow 5 cm less than the
// agent's radius for rounding. The last tests cover the state without a mesh, where queries must
// come back empty.
constexpr float kRadius = 0.4f;  // the default agent radius kept free around boxes

struct NavMeshQueries : ::testing::Test {
    Scene scene{"Nav", 0};
    // Refers into `scene`, which must therefore be declared before it.
    NavMeshWorld& nav = scene.system<NavMeshWorld>();
    Ground ground{40};
    NavBox wall = standing(0, 0, {1, 3, 12});
    NavBox building = standing(10, 10, {6, 4, 6});

    void build(std::vector<NavBox> boxes) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(nav.buildFromTriangles(ground.vertices, ground.indices, boxes));
    }
};

// Every point along the path, 5 cm apart, keeps the agent's radius from the box.
void expectClearOf(const std::vector<Vec3>& corners, const NavBox& box) {
    // A path of fewer than two corners has no segments and passes unchecked, so callers first make
    // sure there are enough.
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f) {
            const Vec3 p = glm::mix(corners[i - 1], corners[i], t);
            ASSERT_FALSE(insideFootprint(box, p, kRadius - 0.05f))
                << "segment " << i << " at t=" << t << " passes (" << p.x << ", " << p.z << ")";
        }
}

}  // namespace

TEST_F(NavMeshQueries, PathBendsAroundAWallAndKeepsTheRadiusFromIt) {
    struct Case {
        const char* what;
        NavBox wall;
    };
    // The third wall is 12 m along X before its quarter turn, so it bars the way like the first
    // one but is only 0.3 m thick, little more than a cell.
    for (const Case& c : {Case{"square to the axes", standing(0, 0, {1, 3, 12})},
                          Case{"turned 30 degrees", standing(0, 0, {1, 3, 12}, 30)},
                          Case{"turned 90 degrees, thin", standing(0, 0, {12, 3, 0.3f}, 90)}}) {
        SCOPED_TRACE(c.what);
        build({c.wall});
        std::vector<Vec3> corners;
        NavPathStatus status{};
        ASSERT_TRUE(nav.findPath({-6, 0, 0}, {6, 0, 0}, corners, &status));
        EXPECT_EQ(status, NavPathStatus::Complete);
        ASSERT_GE(corners.size(), 3u) << "a straight line would go through the wall";
        EXPECT_NEAR(corners.front().x, -6, 0.01f);
        EXPECT_NEAR(corners.back().x, 6, 0.01f);
        // Past the square wall the path bends near z = 6.4, beyond its end at 6, which makes
        // roughly 18 m.
        EXPECT_GT(navtest::pathLength(corners), 12 + 2) << "around a 12 m wall is well over the 12 m line";
        for (const Vec3& p : corners) EXPECT_NEAR(p.y, 0, 0.01f) << "corners lie on the ground";
        expectClearOf(corners, c.wall);
    }
}

TEST_F(NavMeshQueries, StepsWithinTheClimbAreWalkedOverAndHigherBoxesAround) {
    struct Case {
        float height;
        bool straight;
    };
    // The climb counts in whole cells (0.4 m of the 0.5 m with the default 0.2 m cells).
    for (const Case& c : {Case{0.3f, true}, Case{0.4f, true}, Case{0.6f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.height);
        build({standing(0, 0, {4, c.height, 4})});
        std::vector<Vec3> corners;
        ASSERT_TRUE(nav.findPath({-6, 0, 0}, {6, 0, 0}, corners));
        // Two corners are just the start and the goal, so the path has no bend.
        EXPECT_EQ(corners.size() == 2, c.straight);
        if (c.straight) {
            EXPECT_NEAR(navtest::pathLength(corners), 12, 0.05f);
        }
        // The step's top and the ground beside it each keep their own height.
        auto top = nav.samplePosition({0.5f, c.height + 0.5f, 0.5f}, 1);
        // Even the 1 m box has mesh on its top; it is merely not connected to the ground.
        ASSERT_TRUE(top);
        EXPECT_GE(top->y, c.height - 0.01f);
        // Heights are rounded up to cells, so a top may read up to one cell too high but not too
        // low.
        EXPECT_LE(top->y, c.height + nav.settings().cellHeight);
        auto beside = nav.samplePosition({-3, 0.5f, 0.5f}, 1);
        ASSERT_TRUE(beside);
        EXPECT_NEAR(beside->y, 0, 0.01f);
    }
}

TEST_F(NavMeshQueries, ACutOffGoalGivesAPartialPathAndAGoalOffTheMeshNone) {
    build({wall, building});
    std::vector<Vec3> corners;
    NavPathStatus status{};
    // False means the goal was not reached, yet the corners are filled with the way to the nearest
    // reachable spot. Callers must look at the status to tell this from no path at all.
    EXPECT_FALSE(nav.findPath({-6, 0, 0}, {10, 4, 10}, corners, &status)) << "the roof is out of reach";
    EXPECT_EQ(status, NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().y, 0, 0.01f) << "it ends on the ground";
    EXPECT_FALSE(insideFootprint(building, corners.back(), kRadius - 0.05f));
    EXPECT_TRUE(insideFootprint(building, corners.back(), 2)) << "right beside the building";

    EXPECT_FALSE(nav.findPath({-6, 0, 0}, {100, 0, 100}, corners, &status));
    EXPECT_EQ(status, NavPathStatus::Invalid);
    // The corners still held the partial path from before, so the failed call has to empty them.
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshQueries, NearestPointLiesOnTheMeshWithinTheRadiusOrIsNone) {
    const NavBox turned = standing(-10, 10, {6, 4, 3}, 45);
    build({wall, building, turned});
    struct Case {
        const char* what;
        Vec3 point;
        float radius;
        bool found;
        float y;  // expected height when found
    };
    // The radius decides most cases. From x = 30 the mesh ends about 10.4 m away, out of reach of
    // 5 but within 12. In the building's middle the roof is 3 m up and free ground over 3 m aside,
    // so 1.5 finds nothing.
    const Case cases[] = {
        {"inside a wall's footprint", {0, 0, 0}, 3, true, 0},
        {"inside a turned building's footprint", {-10, 0, 10}, 3, true, 0},
        {"above a roof", {10, 6, 10}, 3, true, 4},
        {"just above the ground", {3, 0.5f, -5}, 1, true, 0},
        {"on the mesh", {3, 0, -5}, 0.01f, true, 0},
        {"in a building's hollow, walkable spots all farther", {10, 1, 10}, 1.5f, false, 0},
        {"high above the ground", {0, 20, -10}, 5, false, 0},
        {"beyond the level's edge", {30, 0, 0}, 5, false, 0},
        {"beyond the level's edge, wide radius", {30, 0, 0}, 12, true, 0},
        {"negative radius", {3, 0, -5}, -1, false, 0},
        {"endless radius", {300, 0, 0}, INFINITY, true, 0},
        {"not a number", {NAN, 0, 0}, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = nav.samplePosition(c.point, c.radius);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_LE(glm::distance(*hit, c.point), c.radius + 1e-4f);
        EXPECT_NEAR(hit->y, c.y, 0.01f);
        for (const NavBox& box : {wall, turned})
            EXPECT_FALSE(insideFootprint(box, *hit, kRadius - 0.05f)) << "never inside (or hugging) a wall";
    }
    // The roof's mesh spans about 7.4 to 12.6 on both axes, so this point lies over it and the
    // nearest spot is straight below, with no sideways shift.
    const Vec3 roof = *nav.samplePosition({11, 6, 9}, 3);
    EXPECT_NEAR(roof.x, 11, 0.01f) << "straight down onto the roof itself";
    EXPECT_NEAR(roof.z, 9, 0.01f);
}

TEST_F(NavMeshQueries, HeightsAreTrueOnWholeCellsAndWithinACellOtherwise) {
    for (float y : {0.f, -3.4f, 12.6f, 0.37f, 5.05f}) {
        SCOPED_TRACE(y);
        // `build` reads the fixture's ground, so it is replaced first.
        ground = Ground(20, y);
        build({});
        auto hit = nav.samplePosition({2, y + 0.5f, 3}, 1);
        ASSERT_TRUE(hit);
        const float cells = y / nav.settings().cellHeight;
        // With 0.2 m cells -3.4 is 17 whole cells down, while 0.37 is 1.85 cells. The small
        // tolerance absorbs float error in the division.
        const bool whole = std::abs(cells - std::round(cells)) < 1e-3f;
        EXPECT_GE(hit->y, y - 0.01f);
        // A height between cells is rounded up: 0.37 may read as much as 0.57.
        EXPECT_LE(hit->y, y + (whole ? 0.01f : nav.settings().cellHeight));
    }
}

TEST_F(NavMeshQueries, StraightWalkStopsAtTheWallOrRunsClear) {
    build({wall});
    // The result is the point where the walk was stopped; an empty one means it ran clear.
    auto hit = nav.raycast({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->z, 0, 0.01f);
    EXPECT_LT(hit->x, -0.5f - kRadius + 0.05f);
    // Together the two bounds put the stop between x = -1.5 and -0.85, in front of the wall's face
    // at -0.5.
    EXPECT_GT(hit->x, -0.5f - kRadius - 0.6f) << "stopped at the mesh's edge before the wall";
    EXPECT_FALSE(nav.raycast({-6, 0, -10}, {6, 0, -10})) << "beside the wall the way is clear";
}

TEST_F(NavMeshQueries, NothingIsFoundWithoutAMesh) {
    auto expectNothing = [&] {
        // Starts with a leftover point to show that a failed search empties the list.
        std::vector<Vec3> corners{{1, 2, 3}};
        NavPathStatus status{};
        EXPECT_FALSE(nav.ready());
        EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 100));
        EXPECT_FALSE(nav.findPath({-6, 0, 0}, {6, 0, 0}, corners, &status));
        EXPECT_EQ(status, NavPathStatus::Invalid);
        EXPECT_TRUE(corners.empty());
        // Without a mesh the result is empty just as for a clear way, so `ready` is needed to tell
        // the two apart.
        EXPECT_FALSE(nav.raycast({-6, 0, 0}, {6, 0, 0}));
    };
    expectNothing();
    EXPECT_FALSE(nav.buildFromTriangles({}, {}));
    expectNothing();
    // A floor wound the wrong way faces down: nothing to stand on. Bad indices are skipped.
    EXPECT_FALSE(nav.buildFromTriangles(ground.vertices, {0, 2, 1, 0, 3, 2, 0, 1, 7}));
    expectNothing();
    build({});
    EXPECT_TRUE(nav.ready());
    nav.clear();
    expectNothing();
}

TEST_F(NavMeshQueries, SettingsOutOfRangeBuildNothing) {
    // The plus sign turns each lambda into a plain function pointer, giving the list a single
    // type. Each one spoils a single setting and leaves the others at their defaults.
    for (auto change :
         {+[](NavBuildSettings& s) { s.cellSize = 0; }, +[](NavBuildSettings& s) { s.agentMaxSlope = 90; },
          +[](NavBuildSettings& s) { s.agentHeight = -1; }}) {
        NavBuildSettings s;
        change(s);
        // The ground is the one that builds in the other tests, so only the changed setting can
        // cause the refusal.
        EXPECT_FALSE(nav.buildFromTriangles(ground.vertices, ground.indices, {}, s));
        EXPECT_FALSE(nav.ready());
    }
}
