// The town pieces: each solid prop stops a ray where its walls are, so the
// aim ray meets buildings before the people behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "scenes/LevelBuilder.h"
#include "tests/unit/support/TestData.h"

namespace {

using engine::Vec3;

struct RayCase {
    const char* kind;
    Vec3 size;
    float yaw;
    Vec3 from, direction;
    float distance;  // to the first surface; < 0: the ray passes
};

TEST(LevelBuilder, SolidPropsStopRaysAtTheirSurfaces) {
    const RayCase cases[] = {
        {"house", {10, 9, 14}, 0, {-20, 4, 0}, {1, 0, 0}, 15},     // side wall at x = -5
        {"house", {10, 9, 14}, 90, {-20, 4, 0}, {1, 0, 0}, 13},    // turned: its depth faces the ray
        {"house", {10, 9, 14}, 0, {0, 30, 0}, {0, -1, 0}, 20.7f},  // the roof slab on top (9 + 0.3)
        {"boiler", {3, 5, 3}, 0, {-10, 2.5f, 0}, {1, 0, 0}, 8.5f},
        {"container", {2.4f, 2.6f, 6}, 0, {0, 1, -10}, {0, 0, 1}, 7},
        {"car", {1.8f, 1.5f, 4.2f}, 0, {-10, 0.6f, 0}, {1, 0, 0}, 9.1f},
        {"ground", {50, 1, 50}, 0, {0, 10, 0}, {0, -1, 0}, 10},
        {"street", {9, 0.05f, 100}, 0, {0, 10, 0}, {0, -1, 0}, 9.95f},
        {"barricade", {8, 1.2f, 0.3f}, 0, {0, 2, 0}, {0, 0, 1}, -1},  // over its top
    };
    for (const auto& c : cases) {
        engine::Time::reset();
        engine::Scene scene("Level", 0);
        engine::Object& root = scene.create("Level");
        scenes::PropSpec p;
        p.kind = c.kind;
        p.size = c.size;
        p.yaw = c.yaw;
        scenes::buildProp(scene, p, root);
        auto hit = scene.system<engine::PhysicsWorld>().raycast(c.from, c.direction, 100);
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.kind;
            continue;
        }
        ASSERT_TRUE(hit) << c.kind << " yaw " << c.yaw;
        EXPECT_NEAR(hit->distance, c.distance, 0.05f) << c.kind << " yaw " << c.yaw;
    }
}

scenes::PropSpec prop(const char* kind, const char* name, Vec3 at, Vec3 size, float yaw = 0,
                      engine::Color color = {0.7f, 0.7f, 0.7f, 1}) {
    scenes::PropSpec p;
    p.kind = kind;
    p.name = name;
    p.position = at;
    p.size = size;
    p.yaw = yaw;
    p.color = color;
    return p;
}

// Shop fronts, balconies and the door go on the side toward the nearest road,
// whichever way the road runs and the block is turned; with no road, toward the post.
TEST(LevelBuilder, TheFrontFacesTheNearestRoad) {
    scenes::SetLayout alongZ, alongX, none;
    alongZ.streets = {prop("street", "Main", {0, 0, 40}, {9, 0.05f, 150})};
    alongX.streets = {prop("street", "Cross", {0, 0, 62}, {120, 0.05f, 8})};
    none.post = {0, 14, -31};
    struct Case {
        const scenes::SetLayout* layout;
        Vec3 at;
        float yaw;
        Vec3 side;
    } cases[] = {
        {&alongZ, {-13, 0, 5}, 0, {1, 0, 0}},   // west of a north-south road: its east side
        {&alongZ, {13, 0, 5}, 0, {-1, 0, 0}},   // east of it: its west side
        {&alongZ, {13, 0, 5}, 90, {0, 0, -1}},  // turned a quarter: the road is off its -z
        {&alongX, {20, 0, 75}, 0, {0, 0, -1}},  // north of an east-west road
        {&alongX, {20, 0, 50}, 0, {0, 0, 1}},   // south of it
        {&alongX, {20, 0, 50}, 180, {0, 0, -1}}, {&none, {5, 0, 20}, 0, {0, 0, -1}},  // toward the post
    };
    for (const Case& c : cases) {
        Vec3 side = scenes::facadeSide(prop("house", "H", c.at, {12, 10, 14}, c.yaw), *c.layout);
        EXPECT_NEAR(glm::length(side - c.side), 0, 1e-4f)
            << c.at.x << "," << c.at.z << " yaw " << c.yaw << ": " << side.x << "," << side.z;
    }
    // The shop window itself stands on that side.
    engine::Scene scene("Level", 0);
    engine::Object& root = scene.create("Level");
    scenes::PropSpec shop =
        prop("house", "Shop", {20, 0, 50}, {12, 10, 14});  // a place that gets a shop front
    engine::Object& built = scenes::buildProp(scene, shop, root, alongX);
    engine::Object* window = nullptr;
    for (engine::Transform* t : built.transform().children())
        if (t->object().name == "ShopWindow") window = &t->object();
    ASSERT_TRUE(window);
    EXPECT_GT(window->transform().localPosition().z, 7) << "on the side toward the road, south";
}

// Every tree top grows leaves over its cylinder, however the file names it;
// green drums on the ground and grey tanks on the roofs do not.
TEST(LevelBuilder, TreeTopsGrowLeavesWhateverTheirName) {
    const engine::Color green{0.18f, 0.33f, 0.19f, 1}, grey{0.54f, 0.56f, 0.59f, 1};
    struct Case {
        const char* name;
        Vec3 at;
        engine::Color color;
        bool leafy;
    } cases[] = {
        {"CornerTree1Crown", {0, 2.9f, 0}, green, true},
        {"Poplar1Top", {0, 6.3f, 0}, green, true},
        {"RoofTank", {0, 13.3f, 0}, grey, false},
        {"Barrel1", {0, 0, 0}, green, false},
    };
    for (const Case& c : cases) {
        engine::Scene scene("Level", 0);
        engine::Object& root = scene.create("Level");
        engine::Object& top =
            scenes::buildProp(scene, prop("cylinder", c.name, c.at, {2, 2.7f, 2}, 0, c.color), root);
        int leaves = 0;
        bool bareCylinderShows = false;
        for (engine::Transform* t : top.transform().children()) {
            engine::Object* o = &t->object();
            auto* m = o->get<engine::MeshRenderer>();
            if (o->name == "Leaves") leaves++;
            if (m && m->shape == engine::MeshRenderer::Shape::Cylinder && m->enabled())
                bareCylinderShows = true;
        }
        EXPECT_EQ(leaves > 0, c.leafy) << c.name;
        EXPECT_EQ(bareCylinderShows, !c.leafy) << c.name;
        EXPECT_TRUE(scene.system<engine::PhysicsWorld>().raycast(c.at + Vec3(-5, 1, 0), {1, 0, 0}, 10))
            << c.name << " keeps its collider";
    }
}

// A pitched roof is closed to the eye from every side above its foot: a ray
// from outside toward the middle of the triangle under its ridge first meets
// a face turned toward it (back faces are not drawn). Its gable ends are in
// the wall of the block it stands on, and only the slopes are solid.
TEST(LevelBuilder, PitchedRoofsAreClosedAtTheirEnds) {
    const engine::Color wall{0.7f, 0.35f, 0.25f, 1}, tiles{0.5f, 0.2f, 0.15f, 1};
    const scenes::PropSpec house = prop("house", "House1", {4, 0, -3}, {12, 11, 14}, 30, wall);
    struct Case {
        float yaw;
        bool onHouse;
    } cases[] = {{0, false}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        engine::Scene scene("Level", 0);
        engine::Object& level = scene.create("Level");
        scenes::SetLayout layout;
        if (c.onHouse) layout.blocks = {house};
        const scenes::PropSpec r = prop("roof", "Roof1", {4, 11, -3}, {12, 2.5f, 14}, c.yaw, tiles);
        engine::Object& roof = scenes::buildProp(scene, r, level, layout);
        engine::render::MeshData all;
        int gables = 0;
        for (engine::MeshRenderer* m : roof.getAllInChildren<engine::MeshRenderer>()) {
            auto mesh = m->shape == engine::MeshRenderer::Shape::Named
                            ? engine::render::namedMesh(m->meshName)
                            : engine::render::shapeMesh(m->shape);
            ASSERT_TRUE(mesh) << m->meshName;
            engine::render::appendPlaced(all, *mesh, m->transform().localToWorld(), Vec3(1));
            if (m->meshName != "gable") continue;
            gables++;
            EXPECT_FALSE(m->object().get<engine::BoxCollider>()) << "a gable is never hit";
            EXPECT_EQ(m->color.r, c.onHouse ? wall.r : tiles.r * 0.8f);
            EXPECT_EQ(m->surface, c.onHouse ? engine::Surface::Brick : engine::Surface::Plaster);
        }
        EXPECT_EQ(gables, 2);
        const Vec3 middle = r.position + Vec3(0, r.size.y / 3, 0);
        for (float elevation : {0.f, 15.f, 40.f, 70.f})
            for (float bearing = 0; bearing < 360; bearing += 15) {
                const float e = elevation * engine::kDeg2Rad, b = bearing * engine::kDeg2Rad;
                const Vec3 dir = -Vec3(std::cos(e) * std::sin(b), std::sin(e), std::cos(e) * std::cos(b));
                const Vec3 from = middle - dir * 40.f;
                float nearest = 1e9f, nearestFront = 1e9f;
                for (size_t i = 0; i + 2 < all.indices.size(); i += 3) {
                    const Vec3 a = all.vertices[all.indices[i]].position,
                               e1 = all.vertices[all.indices[i + 1]].position - a,
                               e2 = all.vertices[all.indices[i + 2]].position - a;
                    const Vec3 h = glm::cross(dir, e2);
                    const float det = glm::dot(e1, h);
                    if (std::abs(det) < 1e-9f) continue;
                    const Vec3 s = from - a, q = glm::cross(s, e1);
                    const float u = glm::dot(s, h) / det, v = glm::dot(dir, q) / det;
                    if (u < 0 || u > 1 || v < 0 || u + v > 1) continue;
                    const float t = glm::dot(e2, q) / det;
                    if (t <= 0) continue;
                    nearest = std::min(nearest, t);
                    // Clockwise from outside: the plain cross product points out.
                    if (glm::dot(glm::cross(e1, e2), dir) < 0) nearestFront = std::min(nearestFront, t);
                }
                EXPECT_LT(nearestFront, 40)
                    << "seen through at bearing " << bearing << ", elevation " << elevation;
                EXPECT_LE(nearestFront, nearest + 1e-3f)
                    << "a back face first at bearing " << bearing << ", elevation " << elevation;
            }
    }
}

// A placed piece as the eye sees it: its own mesh in the world.
struct Placed {
    std::vector<Vec3> corners;         // three a triangle
    Vec3 lo{1e9f}, hi{-1e9f};          // all of it
    Vec3 bodyLo{1e9f}, bodyHi{-1e9f};  // what stands lower than a person's head
};
Placed placed(const engine::Object& o) {
    Placed p;
    auto mesh = engine::render::namedMesh(o.get<engine::MeshRenderer>()->meshName);
    if (!mesh) return p;
    const engine::Mat4& m = o.transform().localToWorld();
    const float base = o.transform().position().y;
    for (uint32_t i : mesh->indices) {
        Vec3 v = Vec3(m * engine::Vec4(mesh->vertices[i].position, 1));
        p.corners.push_back(v);
        p.lo = glm::min(p.lo, v);
        p.hi = glm::max(p.hi, v);
        if (v.y < base + 1.8f) {
            p.bodyLo = glm::min(p.bodyLo, v);
            p.bodyHi = glm::max(p.bodyHi, v);
        }
    }
    return p;
}

// Does the segment a-c pass through any of the piece's triangles?
bool hides(Vec3 a, Vec3 c, const Placed& p) {
    if (!scenes::segmentCrossesBox(a, c, p.lo, p.hi)) return false;
    const Vec3 d = c - a;
    for (size_t i = 0; i + 2 < p.corners.size(); i += 3) {
        Vec3 e1 = p.corners[i + 1] - p.corners[i], e2 = p.corners[i + 2] - p.corners[i];
        Vec3 h = glm::cross(d, e2);
        float det = glm::dot(e1, h);
        if (std::abs(det) < 1e-9f) continue;
        Vec3 s = a - p.corners[i];
        float u = glm::dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        Vec3 q = glm::cross(s, e1);
        float v = glm::dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        float t = glm::dot(e2, q) / det;
        if (t > 0 && t < 1) return true;
    }
    return false;
}

// Every shipped set is dressed, and none of its furniture (judged by the
// furniture's own meshes) stands in anyone's way, hides anyone from the post
// where they start, stand or walk to, or can be hit.
TEST(LevelBuilder, EverySetIsDressedClearOfItsPeopleAndTheirSightLines) {
    ASSERT_TRUE(testutil::missionDataFound());
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("mission " + std::to_string(n));
        std::string error;
        auto m = scenes::loadMission(scenes::missionFilePath(n), error);
        ASSERT_TRUE(m) << error;
        engine::Time::reset();
        engine::Scene scene("Level", 0);
        engine::Object& level = scene.create("Level");
        const int count = scenes::dressSet(scene, *m, level);
        EXPECT_GE(count, 15) << "a bare set";
        engine::Object* root = scene.find("Furniture");
        ASSERT_TRUE(root);
        ASSERT_EQ(root->transform().childCount(), count);
        std::vector<Vec3> people;
        for (const auto& p : m->people) {
            people.push_back(p.position);
            if (p.destination) people.push_back(*p.destination);
            for (Vec3 w : p.path.waypoints) people.push_back(w);
        }
        for (const auto& c : m->civilians) {
            people.push_back(c.position);
            for (Vec3 w : c.path.waypoints) people.push_back(w);
        }
        const Vec3 eye = m->player.position + Vec3(0, 1.5f, 0);
        for (engine::Transform* t : root->transform().children()) {
            engine::Object* piece = &t->object();
            EXPECT_FALSE(piece->get<engine::BoxCollider>()) << piece->name;
            Placed b = placed(*piece);
            ASSERT_FALSE(b.corners.empty()) << piece->name << " has no mesh";
            for (Vec3 p : people) {
                for (float h : {0.3f, 1.0f, 1.7f})
                    EXPECT_FALSE(hides(eye, p + Vec3(0, h, 0), b))
                        << piece->name << " hides " << p.x << "," << p.y << "," << p.z << " from the post";
                if (b.bodyLo.x > b.bodyHi.x || p.y > b.bodyHi.y || p.y + 1.8f < b.bodyLo.y) continue;
                Vec3 near = glm::clamp(p, b.bodyLo, b.bodyHi);
                EXPECT_GT(glm::length(Vec3(near.x - p.x, 0, near.z - p.z)), 1.0f)
                    << piece->name << " stands where someone walks, at " << p.x << "," << p.z;
            }
        }
        EXPECT_FALSE(scene.system<engine::PhysicsWorld>().raycast(eye, glm::normalize(Vec3(0, -1, 2)), 200))
            << "the furniture stops no ray";
    }
}

TEST(LevelBuilder, TheExplosionTemplateRemovesItself) {
    scenes::registerLevelTemplates();
    engine::Runtime rt;
    engine::Time::reset();
    rt.scenes().addScene(0, "Level", [](engine::Scene&) {});
    rt.scenes().loadScene(0);
    auto& s = *rt.scenes().active();
    s.instantiate(scenes::kExplosionTemplate, Vec3(0), engine::Quat(1, 0, 0, 0));
    for (int i = 0; i < 60; i++) rt.frame(1.f / 60);
    EXPECT_NE(s.findIncludingInactive(scenes::kExplosionTemplate), nullptr);
    for (int i = 0; i < 20; i++) rt.frame(1.f / 60);
    EXPECT_EQ(s.findIncludingInactive(scenes::kExplosionTemplate), nullptr);
}

}  // namespace
