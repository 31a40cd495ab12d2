// The town pieces: each solid prop stops a ray where its walls are, so the
// aim ray meets buildings before the people behind them.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "scenes/LevelBuilder.h"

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
