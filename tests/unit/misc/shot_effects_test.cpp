// What a shot leaves besides the rules: the kick of the view, the trace, and
// the effect where it lands by what it hit; never a draw from the game's
// random source, never a turn of the aim.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "game/misc/ImpactEffects.h"
#include "game/misc/SetAmbience.h"
#include "game/misc/ShotEffects.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::Time;
using engine::Vec3;
namespace impact = game::impact;

struct ShotEffectsTest : ::testing::Test {
    engine::Runtime rt;
    Object* flash = nullptr;
    engine::Camera* camera = nullptr;
    game::ShotEffects* fx = nullptr;

    void SetUp() override {
        Time::reset();
        engine::Input::reset();
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::Prefs::setInt("currentmission", 13);  // three targets: every hit kills at once
        engine::setSettings(engine::Settings{});
        game::resetSharedFlags();
        rt.scenes().clearSceneList();
        rt.scenes().addScene(0, "Range", [](Scene&) {});
        rt.scenes().loadScene(0);
        // The shooter at the origin looking down +Z, its rifle's flash hidden.
        Object& player = scene().create("Player");
        Object& eye = scene().create("MainCamera", &player);
        camera = &eye.add<engine::Camera>();
        camera->fieldOfView = 40;
        Object& muzzle = scene().create("MuzzlePoint", &eye);
        muzzle.transform().setLocalPosition({0.2f, -0.2f, 0.8f});
        flash = &scene().create("MuzzleFlash", &muzzle);
        flash->setActive(false);
        fx = &player.add<game::ShotEffects>();
        fx->muzzle = flash;
        fx->muzzlePoint = &muzzle;
        fx->view = camera;
    }
    void TearDown() override { Time::setTimeScale(1); }
    Scene& scene() { return *rt.scenes().active(); }
    void frames(int n) {
        for (int i = 0; i < n; i++) rt.frame(1.f / 60);
    }
    // A box 40 m down the line of fire, its near face at z = 39.5.
    Object& wall(const char* name, engine::Color color = {0.7f, 0.5f, 0.4f, 1}) {
        Object& w = scene().create(name);
        w.transform().setPosition({0, 0, 40});
        w.transform().setLocalScale({10, 10, 1});
        w.add<engine::BoxCollider>();
        w.add<engine::MeshRenderer>().color = color;
        return w;
    }
    void shoot() {
        flash->setActive(true);
        frames(1);
        flash->setActive(false);
        frames(1);
    }
    std::vector<Object*> named(const char* name) {
        std::vector<Object*> out;
        for (const auto& o : scene().objects())
            if (o && o->name == name) out.push_back(o.get());
        return out;
    }
};

}  // namespace

TEST(ImpactSurfaces, ByTagThenByNameThenByFacing) {
    Scene s("Surfaces", 0);
    struct Case {
        const char* name;
        const char* tag;
        const char* parent;
        Vec3 normal;
        impact::Surface expected;
    };
    const Case cases[] = {
        {"Spine", "body", nullptr, {0, 0, -1}, impact::Surface::Flesh},
        {"Head", "head", nullptr, {0, 1, 0}, impact::Surface::Flesh},
        {"Spine", "pedestrian", nullptr, {0, 0, -1}, impact::Surface::Flesh},
        {"Body", "Untagged", "Container3", {0, 0, -1}, impact::Surface::Metal},
        {"ParkedCar2", "Untagged", nullptr, {0, 1, 0}, impact::Surface::Metal},
        {"LampAPole", "Untagged", nullptr, {1, 0, 0}, impact::Surface::Metal},
        {"Walls", "Untagged", "House4", {0, 0, -1}, impact::Surface::Wall},
        {"Ground", "Untagged", nullptr, {0, 1, 0}, impact::Surface::Ground},
        {"RoofSlab", "Untagged", "House1", {0, 0.95f, 0.3f}, impact::Surface::Ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = c.parent ? &s.create(c.parent) : nullptr;
        Object& o = s.create(c.name, parent);
        o.tag = c.tag;
        EXPECT_EQ(impact::surfaceOf(o, c.normal), c.expected);
    }
    EXPECT_FALSE(impact::metalName("Hedge"));
    EXPECT_TRUE(impact::metalName("WaterTowerLeg"));
}

TEST(SetAmbienceChoice, TheSetsPiecesPickTheLoop) {
    struct Case {
        std::vector<std::string_view> names;
        const char* clip;
    };
    const Case cases[] = {
        {{"House1", "House2", "ParkedCar1", "Barricade1", "PoliceCar"}, "ambienceStreet"},
        {{"House1", "Container1", "Container2", "Barrel1", "Boiler1", "Sandbags1"}, "ambienceYard"},
        {{"House1", "Sandbags1", "Sandbags2", "BoothLeft", "GatePillarLeft", "Barrel1"}, "ambienceSiege"},
        {{}, "ambienceStreet"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::SetAmbience::clipFor(c.names), c.clip);
}

TEST_F(ShotEffectsTest, AMissIntoAWallLeavesDustAHoleAndATraceThatFades) {
    wall("Walls");
    // The same two frames without a shot, then with one: the next draw is the same.
    engine::Random::seed(7);
    frames(2);
    const int expectedDraw = engine::Random::range(0, 1 << 30);
    engine::Random::seed(7);
    Vec3 aim = camera->transform().forward();
    shoot();
    EXPECT_EQ(engine::Random::range(0, 1 << 30), expectedDraw)
        << "the effects drew from the game's random source";
    EXPECT_EQ(camera->transform().forward(), aim) << "the kick turned the aim";
    EXPECT_LT(camera->viewKick.x, -0.5f) << "the picture kicks muzzle up";

    ASSERT_EQ(named("ShotTrace").size(), 1u);
    auto* line = named("ShotTrace")[0]->get<engine::LineRenderer>();
    ASSERT_EQ(line->points.size(), 2u);
    EXPECT_NEAR(line->points.back().z, 39.5f, 0.05f) << "the trace ends where the bullet struck";
    EXPECT_NEAR(line->points.front().z, 0.8f + 2, 0.1f) << "and starts a little way out from the muzzle";
    ASSERT_EQ(named("Dust").size(), 1u);
    frames(2);
    EXPECT_GT(named("Dust")[0]->get<engine::ParticleSystem>()->particleCount(), 0);
    ASSERT_EQ(named("ShotMark").size(), 1u);
    auto* hole = named("ShotMark")[0]->get<engine::SpriteRenderer>();
    EXPECT_EQ(hole->sprite, "hole");
    EXPECT_FALSE(hole->faceCamera) << "the hole lies on the wall";
    EXPECT_LT(named("ShotMark")[0]->transform().position().z, 39.5f) << "just in front of the wall";
    EXPECT_TRUE(named("Sparks").empty());

    // In the bullet camera's slow motion the trace still goes, and the view settles.
    Time::setTimeScale(0.002f);
    frames(60);
    EXPECT_TRUE(named("ShotTrace").empty());
    EXPECT_EQ(camera->viewKick, Vec3(0));
    EXPECT_EQ(named("ShotMark").size(), 1u) << "the hole stays a while";
}

TEST_F(ShotEffectsTest, WhatWasHitDecidesTheEffect) {
    struct Case {
        const char* name;
        const char* tag;
        const char* effect;      // the burst expected
        const char* markSprite;  // the mark left on the wall at z = 39.5 (or none)
    };
    const Case cases[] = {
        {"ParkedCar1", "Untagged", "Sparks", "hole"},
        {"Spine", "body", "BloodSpray", "blood"},  // a person standing in front of the wall
        {"Spine", "pedestrian", "BloodSpray", "blood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.scenes().loadScene(0);
        SetUp();
        Object& back = wall("Walls");
        if (std::string(c.tag) == "Untagged") {
            back.name = c.name;
        } else {
            Object& limb = scene().create(c.name);
            limb.tag = c.tag;
            limb.transform().setPosition({0, 0, 38});
            limb.add<engine::CapsuleCollider>();
        }
        shoot();
        EXPECT_EQ(named(c.effect).size(), 1u);
        auto marks = named("ShotMark");
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->get<engine::SpriteRenderer>()->sprite, c.markSprite);
        EXPECT_NEAR(marks[0]->transform().position().z, 39.5f, 0.1f);
    }
}

TEST_F(ShotEffectsTest, AKillShotForTheBulletCameraIsLeftToItsBullet) {
    engine::Prefs::setInt("currentmission", 1);  // one target: the bullet camera flies
    wall("Walls");
    Object& limb = scene().create("Spine");
    limb.tag = "body";
    limb.transform().setPosition({0, 0, 38});
    limb.add<engine::CapsuleCollider>();
    shoot();
    EXPECT_TRUE(named("ShotTrace").empty());
    EXPECT_TRUE(named("BloodSpray").empty());
    EXPECT_TRUE(named("ShotMark").empty());
    EXPECT_LT(camera->viewKick.x, 0) << "the rifle still kicks";
}
