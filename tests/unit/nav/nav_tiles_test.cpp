// The mesh is built tile by tile: a wide ground builds and is walked end to
// end, and cutting a level into small tiles changes nothing about where an
// agent can go or how far it walks, also over boxes that straddle tile edges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/Navigation.h"
#include "tests/unit/nav/NavLevel.h"

using namespace engine;
using navtest::Ground;
using navtest::insideFootprint;
using navtest::standing;

namespace {

// A 60 m yard with blocks of several sizes and turns, a roof out of reach, a
// raised deck within a step and a walled-in pen, all laid over the edges of 8 m tiles.
struct Yard {
    Ground ground{60};
    std::vector<NavBox> boxes{
        standing(0, 0, {1, 3, 30}),        // a long wall over many tiles
        standing(8, 8, {5, 4, 5}),         // a building centred on a tile corner
        standing(-12, 10, {6, 3, 2}, 35),  // a turned block
        standing(-16, -16, {7, 0.4f, 7}),  // a deck an agent steps onto
        standing(15, -15, {9, 1, 0.5f}),   // the pen: four walls
        standing(15, -6, {9, 1, 0.5f}),
        standing(10.75f, -10.5f, {0.5f, 1, 9.5f}),
        standing(19.25f, -10.5f, {0.5f, 1, 9.5f}),
    };
};

struct NavTiles : ::testing::Test {
    Scene scene{"Nav", 0};
    NavMeshWorld& nav = scene.system<NavMeshWorld>();
};

}  // namespace

TEST_F(NavTiles, AWideGroundBuildsAndIsWalkedFromCornerToCorner) {
    // A 600 m ground with a town in one corner: the build holds one tile at a time.
    const Ground ground(600);
    const std::vector<NavBox> town{standing(-280, 250, {8, 6, 8}), standing(-270, 245, {4, 3, 12}, 20)};
    ASSERT_TRUE(nav.buildFromTriangles(ground.vertices, ground.indices, town));
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.findPath({-290, 0, -290}, {290, 0, 290}, corners));
    EXPECT_NEAR(navtest::pathLength(corners), std::sqrt(2.f) * 580, 0.5f) << "a straight walk across";
    // Around the town's building, and into the corner behind it.
    ASSERT_TRUE(nav.findPath({-290, 0, 250}, {-276, 0, 250}, corners));
    EXPECT_GT(corners.size(), 2u);
    for (const Vec3& p : corners) EXPECT_FALSE(insideFootprint(town[0], p, 0.35f));
    // A straight walk runs clear over many tiles and stops at the ground's edge.
    EXPECT_FALSE(nav.raycast({-250, 0, 0}, {250, 0, 0}));
    auto edge = nav.raycast({0, 0, 0}, {400, 0, 0});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 300 - nav.settings().agentRadius, 0.35f);
    // An endless search radius finds the nearest point, from far outside too.
    auto nearest = nav.samplePosition({1000, 0, 0}, INFINITY);
    ASSERT_TRUE(nearest);
    EXPECT_NEAR(nearest->x, 300 - nav.settings().agentRadius, 0.35f);
    EXPECT_FALSE(nav.samplePosition({1000, 0, 0}, 100));
}

TEST_F(NavTiles, SmallTilesGoWhereOneTileGoes) {
    const Yard yard;
    NavBuildSettings whole;
    whole.tileSize = 0;
    NavBuildSettings tiled;
    tiled.tileSize = 8;
    Scene otherScene{"Nav2", 1};
    NavMeshWorld& one = otherScene.system<NavMeshWorld>();
    ASSERT_TRUE(one.buildFromTriangles(yard.ground.vertices, yard.ground.indices, yard.boxes, whole));
    ASSERT_TRUE(nav.buildFromTriangles(yard.ground.vertices, yard.ground.indices, yard.boxes, tiled));
    EXPECT_GT(nav.polygonCount(), one.polygonCount()) << "the small tiles cut the ground into more polygons";

    // The same points are on the mesh, away from the outlines along walls and
    // edges: each build traces and straightens them on its own, and they may
    // stand a cell or so apart.
    auto nearAnEdge = [&](Vec3 p) {
        if (std::abs(p.x) > 28.8f || std::abs(p.z) > 28.8f) return true;
        for (const NavBox& b : yard.boxes)
            if (insideFootprint(b, p, 1.0f) && !insideFootprint(b, p, 0)) return true;
        return false;
    };
    int compared = 0;
    for (float x = -29.5f; x < 30; x += 1.1f)
        for (float z = -29.5f; z < 30; z += 1.1f) {
            const Vec3 p(x, 0, z);
            if (nearAnEdge(p)) continue;
            ++compared;
            EXPECT_EQ(one.samplePosition(p, 0.05f).has_value(), nav.samplePosition(p, 0.05f).has_value())
                << "at (" << x << ", " << z << ")";
        }
    EXPECT_GT(compared, 2000);

    // The same trips: where the goal is reached, no longer than over one tile
    // (the search follows the corridor the polygons suggest, so the smaller
    // polygons may find a shorter way round the long wall); where it is cut
    // off, ending right beside the box in the way.
    struct Trip {
        const char* what;
        Vec3 from, to;
        const NavBox* cutOffBy;
    };
    for (const Trip& t : {Trip{"around the wall", {-5, 0, 2}, {5, 0, -2}, nullptr},
                          Trip{"past the building", {4, 0, 4}, {12, 0, 12}, nullptr},
                          Trip{"onto the deck", {-25, 0, -25}, {-16, 0.4f, -16}, nullptr},
                          Trip{"across the yard", {-28, 0, 28}, {28, 0, -28}, nullptr},
                          Trip{"past the turned block", {-18, 0, 6}, {-6, 0, 14}, nullptr},
                          Trip{"into the pen", {0, 0, -20}, {17, 0, -10}, &yard.boxes[7]},
                          Trip{"onto the roof", {2, 0, 2}, {9.5f, 4, 8}, &yard.boxes[1]}}) {
        SCOPED_TRACE(t.what);
        std::vector<Vec3> a, b;
        NavPathStatus sa{}, sb{};
        one.findPath(t.from, t.to, a, &sa);
        nav.findPath(t.from, t.to, b, &sb);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(sa, t.cutOffBy ? NavPathStatus::Partial : NavPathStatus::Complete);
        EXPECT_EQ(sb, sa);
        if (t.cutOffBy)
            EXPECT_TRUE(insideFootprint(*t.cutOffBy, b.back(), 1.5f)) << "beside the box, as with one tile";
        else {
            EXPECT_LE(navtest::pathLength(b), navtest::pathLength(a) + 0.3f);
            EXPECT_GE(navtest::pathLength(b), glm::distance(t.from, t.to) - 0.01f);
        }
        for (const NavBox& box : yard.boxes)
            for (const Vec3& p : b) EXPECT_FALSE(insideFootprint(box, p, 0.3f));
    }
}

TEST_F(NavTiles, StrayNumbersAreLeftOutAndAFarFlungPointRefusesTheLevel) {
    const Ground ground(40);
    const float nan = NAN;
    struct Case {
        const char* what;
        Vec3 stray;
        NavBox box;
        bool builds;
    };
    for (const Case& c : {Case{"not a number", {nan, 0, 0}, standing(nan, 0, {1, 1, 1}), true},
                          Case{"endless", {INFINITY, 0, 0}, standing(0, 0, {INFINITY, 1, 1}), true},
                          Case{"a million kilometres off", {1e9f, 0, 0}, standing(0, 0, {1, 1, 1}), false}}) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> vertices = ground.vertices;
        std::vector<int> indices = ground.indices;
        vertices.push_back(c.stray);
        indices.insert(indices.end(), {0, 1, 4});
        EXPECT_EQ(nav.buildFromTriangles(vertices, indices, {c.box}), c.builds);
        EXPECT_EQ(nav.ready(), c.builds);
        if (!c.builds) continue;
        std::vector<Vec3> corners;
        EXPECT_TRUE(nav.findPath({-15, 0, -15}, {15, 0, 15}, corners)) << "the ground is whole";
    }
}
