// Building the mesh from a scene's colliders: which colliders count as the
// level (static, solid, not people), box colliders as solid boxes in world
// space, mesh colliders' upward faces (mirrored ones too).
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "tests/unit/nav/NavLevel.h"

using namespace engine;
using navtest::insideFootprint;

namespace {

struct NavMeshFromColliders : ::testing::Test {
    Runtime rt;
    Scene* scene = nullptr;
    bool built = false;

    void SetUp() override {
        Time::reset();
        Input::reset();
    }
    // Loads a scene whose builder places the level with `make` and then
    // builds the mesh, as scene builders do: before anything is woken.
    void load(const std::function<void()>& make) {
        rt.scenes().addScene(0, "Nav", [this, make](Scene& s) {
            scene = &s;
            make();
            built = s.system<NavMeshWorld>().build();
        });
        rt.scenes().loadScene(0);
    }
    Object& boxAt(const char* name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
        Object& o = scene->create(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        o.transform().setLocalScale(scale);
        o.add<BoxCollider>().size = size;
        return o;
    }
    NavMeshWorld& nav() { return scene->system<NavMeshWorld>(); }
    // Whether the ground right under (x, z) is walkable.
    bool groundWalkable(float x, float z) {
        auto hit = nav().samplePosition({x, 0, z}, 0.05f);
        return hit && std::abs(hit->y) < 0.01f;
    }
};

}  // namespace

TEST_F(NavMeshFromColliders, GroundAndBuildingBoxesGiveAMeshAroundTheBuilding) {
    load([&] {
        boxAt("ground", {0, -0.5f, 0}, {40, 1, 40});
        boxAt("building", {0, 2, 0}, {6, 4, 6});
    });
    ASSERT_TRUE(built);
    EXPECT_GT(nav().polygonCount(), 0);

    const NavBox building = navtest::standing(0, 0, {6, 4, 6});
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().findPath({-8, 0, 0}, {8, 0, 0}, corners));
    EXPECT_GT(navtest::pathLength(corners), 16 + 1);
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f)
            ASSERT_FALSE(insideFootprint(building, glm::mix(corners[i - 1], corners[i], t), 0.35f));
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 2.5f)) << "nothing walkable inside the building";
    auto roof = nav().samplePosition({1, 5, 1}, 2);
    ASSERT_TRUE(roof);
    EXPECT_NEAR(roof->y, 4, 0.01f);
}

TEST_F(NavMeshFromColliders, OnlySolidStandingCollidersOfTheLevelAreCarved) {
    struct Case {
        const char* what;
        Vec3 at;
        bool carved;
        std::function<void(Object&)> make;
    };
    const Case cases[] = {
        {"a plain box", {-10, 1, -10}, true, [](Object&) {}},
        {"a crate on a dynamic body", {-10, 1, 0}, false, [](Object& o) { o.add<Rigidbody>(); }},
        {"a trigger", {-10, 1, 10}, false, [](Object& o) { o.get<BoxCollider>()->isTrigger = true; }},
        {"a disabled collider",
         {0, 1, -10},
         false,
         [](Object& o) { o.get<BoxCollider>()->setEnabled(false); }},
        {"an inactive object", {0, 1, 10}, false, [](Object& o) { o.setActive(false); }},
        {"a person's box", {10, 1, -10}, false, [](Object& o) { o.add<NavMeshAgent>(); }},
        {"a door left out", {10, 1, 0}, false, [](Object& o) { o.add<NavMeshStatic>().include = false; }},
        {"a kinematic platform taken in",
         {10, 1, 10},
         true,
         [](Object& o) {
             o.add<Rigidbody>().isKinematic = true;
             o.add<NavMeshStatic>();
         }},
    };
    load([&] {
        boxAt("ground", {0, -0.5f, 0}, {40, 1, 40});
        for (const Case& c : cases) c.make(boxAt(c.what, c.at, {3, 2, 3}));
    });
    ASSERT_TRUE(built);
    for (const Case& c : cases) EXPECT_EQ(!groundWalkable(c.at.x, c.at.z), c.carved) << c.what;
}

TEST_F(NavMeshFromColliders, BoxesTakeTheirObjectsScaleAndTurn) {
    load([&] {
        boxAt("ground", {0, -0.5f, 0}, {40, 1, 40});
        // 2 x 1 x 1 scale of a 3 x 4 x 2 box lifted by its centre: 6 m along
        // its own X, from the ground to 4 m, turned 30 degrees.
        boxAt("wall", {0, 1, 0}, {3, 4, 2}, {0, 30, 0}, {2, 1, 1}).get<BoxCollider>()->center = {0, 1, 0};
    });
    ASSERT_TRUE(built);
    const NavBox footprint{{0, 2, 0}, {6, 4, 2}, angleAxis(30, {0, 1, 0})};
    const Vec3 alongWall = footprint.rotation * Vec3(1, 0, 0);
    EXPECT_FALSE(groundWalkable(alongWall.x * 2.5f, alongWall.z * 2.5f)) << "inside, near its far end";
    EXPECT_TRUE(groundWalkable(alongWall.x * 4, alongWall.z * 4)) << "beyond its end";
    auto hit = nav().samplePosition({0, 0, 0}, 3);
    ASSERT_TRUE(hit);
    EXPECT_FALSE(insideFootprint(footprint, *hit, 0.35f));
}

// Built again after the scene is up, as a level that changes would.
TEST_F(NavMeshFromColliders, MeshCollidersGiveTheirUpperFacesMirroredOrNot) {
    load([] {});
    EXPECT_FALSE(built) << "an empty level has nothing to walk on";
    for (float mirror : {1.f, -1.f}) {
        SCOPED_TRACE(mirror);
        Object& deck = scene->create("deck");
        deck.transform().setPosition({0, 3, 0});
        deck.transform().setLocalScale({mirror, 1, 1});
        auto& mesh = deck.add<MeshCollider>();
        mesh.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
        mesh.indices = {0, 1, 2, 0, 2, 3, 0, 1, 99};  // the last triangle points past the vertices
        ASSERT_TRUE(nav().build());
        auto hit = nav().samplePosition({1, 3.5f, 1}, 1);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->y, 3, 0.01f);
        scene->destroy(&deck);
        rt.frame(1.f / 60);
    }
}
