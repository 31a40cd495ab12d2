// What a shot leaves besides the rules: the kick of the view, the trace, and
// the effect where it lands by what it hit; never a draw from the game's
// random source, never a turn of the aim.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/trigonometric.hpp>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/misc/FadeOut.h"
#include "game/misc/HitFeedback.h"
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
    // A box `at` m down the line of fire, its near face half a metre nearer.
    Object& wall(const char* name, engine::Color color = {0.7f, 0.5f, 0.4f, 1}, float at = 40) {
        Object& w = scene().create(name);
        w.transform().setPosition({0, 0, at});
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
    ASSERT_EQ(line->points.size(), static_cast<size_t>(impact::kTracePoints));
    EXPECT_NEAR(line->points.back().z, 39.5f, 0.05f) << "the trace ends where the bullet struck";
    EXPECT_NEAR(line->points.front().z, 0.8f + 2, 0.1f) << "and starts a little way out from the muzzle";
    // Its points crowd toward the rifle, where the picture spreads a metre widest.
    for (size_t i = 2; i < line->points.size(); ++i)
        EXPECT_GT(line->points[i].z - line->points[i - 1].z, line->points[i - 1].z - line->points[i - 2].z)
            << i;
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

// From the post without the scope a far impact must still read: its dust is
// made bigger with the distance (the renderer keeps every particle a few
// pixels across on top of that), and its sound comes from the point, late.
TEST_F(ShotEffectsTest, AFarImpactSwellsWithTheDistanceAndItsSoundComesLate) {
    struct Case {
        float at;     // metres to the wall
        float swell;  // the dust's size against a wall up close
    };
    const Case cases[] = {{20, 1},
                          {impact::kNearSight, 1},
                          {150, 150 / impact::kNearSight},
                          {250, impact::kMaxSwell},
                          {900, impact::kMaxSwell}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        rt.scenes().loadScene(0);
        SetUp();
        wall("Walls", {0.7f, 0.5f, 0.4f, 1}, c.at);
        shoot();
        ASSERT_EQ(named("Dust").size(), 1u);
        const auto* dust = named("Dust")[0]->get<engine::ParticleSystem>();
        EXPECT_NEAR(dust->startSize.max, 0.35f * c.swell, 0.01f);
        const auto* sound = named("Dust")[0]->get<engine::AudioSource>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->isPlaying()) << "scheduled from the shot";
        EXPECT_FLOAT_EQ(sound->time(), 0) << "not yet heard: the sound is still on its way back";
        ASSERT_EQ(named("ShotMark").size(), 1u);
        EXPECT_EQ(named("ShotMark")[0]->get<game::FadeOut>()->lifetime, impact::kHoleTime);
    }
}

TEST(HitMarkerPlace, ALandingOnTheCanvasAsTheViewSeesIt) {
    Scene s("Canvas", 0);
    auto& eye = s.create("Eye").add<engine::Camera>();
    eye.fieldOfView = 40;
    const float up = std::tan(glm::radians(20.f));
    const engine::Vec2 reference(1280, 720);
    struct Case {
        const char* what;
        Vec3 point;
        float aspect;
        bool seen;
        engine::Vec2 offset;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 16 / 9.f, true, {0, 0}},
        {"top edge", {0, 10 * up * 0.999f, 10}, 16 / 9.f, true, {0, -360 * 0.999f}},
        {"right edge, wide", {10 * up * 16 / 9.f * 0.5f, 0, 10}, 16 / 9.f, true, {320, 0}},
        {"top, a taller window", {0, 10 * up * 0.5f, 10}, 4 / 3.f, true, {0, -240}},
        {"right, a wider window", {10 * up * 0.5f * 21 / 9.f, 0, 10}, 21 / 9.f, true, {420, 0}},
        {"above the picture", {0, 10 * up * 1.1f, 10}, 16 / 9.f, false, {}},
        {"behind", {0, 0, -10}, 16 / 9.f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Vec2 offset(-1);
        ASSERT_EQ(game::HitFeedback::toCanvas(eye, c.point, c.aspect, reference, offset), c.seen);
        if (!c.seen) continue;
        EXPECT_NEAR(offset.x, c.offset.x, 0.5f);
        EXPECT_NEAR(offset.y, c.offset.y, 0.5f);
    }
}

// The HUD's answer to a shot: a marker where it landed, white for a wound,
// red with the confirmation for a kill, a grey puff for a miss; and it stays
// on the landing as the view turns.
TEST_F(ShotEffectsTest, TheHudMarksWhereTheShotLandedByWhatItDid) {
    enum class Did { Wound, Kill, Nothing };
    struct Case {
        const char* what;
        Did did;
        bool marker, miss, confirm;
    };
    const Case cases[] = {
        {"wound", Did::Wound, true, false, false},
        {"kill", Did::Kill, true, false, true},
        {"miss", Did::Nothing, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.scenes().loadScene(0);
        SetUp();
        wall("Walls");
        auto& person = scene().create("Person").add<game::CharacterGenericHandler>();
        person.health = 100;
        Object& hud = scene().create("HUD");
        hud.add<engine::Canvas>();
        Object& box = scene().create("HitFeedback", &hud);
        auto& fb = box.add<game::HitFeedback>();
        auto widget = [&](const char* name, Object& parent) {
            Object& o = scene().create(name, &parent);
            o.add<engine::RectTransform>();
            o.add<engine::Image>();
            return &o;
        };
        fb.marker = widget("HitMarker", box);
        fb.miss = widget("MissMarker", box);
        for (int i = 0; i < game::HitFeedback::kMissDots; ++i) widget("MissDot", *fb.miss);
        fb.confirm = widget("KillConfirm", box);
        // Drawn: the marker's image, or every dot of the miss's ring.
        auto drawn = [](Object* o) {
            if (o->transform().children().empty()) return o->get<engine::Image>()->enabled();
            for (engine::Transform* dot : o->transform().children())
                if (!dot->object().get<engine::Image>()->enabled()) return false;
            return true;
        };
        frames(2);
        EXPECT_FALSE(fb.marker->activeSelf());

        shoot();
        if (c.did == Did::Wound) person.health -= 40;
        if (c.did == Did::Kill) person.dead = true;
        frames(c.did == Did::Nothing ? 20 : 1);  // a miss is told once no wound came in time
        EXPECT_EQ(fb.marker->activeSelf(), c.marker);
        EXPECT_EQ(fb.miss->activeSelf(), c.miss);
        EXPECT_EQ(fb.confirm->activeSelf(), c.confirm);
        Object* shown = c.marker ? fb.marker.get() : fb.miss.get();
        EXPECT_NEAR(glm::length(shown->get<engine::RectTransform>()->offset), 0, 0.5f)
            << "landed straight ahead";
        if (c.marker) {
            EXPECT_EQ(shown->get<engine::Image>()->color.g < 0.5f, c.did == Did::Kill) << "red for a kill";
        }

        // The view turns right: the landing, and the marker on it, go left.
        camera->transform().parent()->setLocalEulerAngles({0, 6, 0});
        frames(1);
        engine::Vec2 expected;
        ASSERT_TRUE(
            game::HitFeedback::toCanvas(*camera, Vec3(0, 0, 39.5f), 1280 / 720.f, {1280, 720}, expected));
        EXPECT_LT(expected.x, -50);
        EXPECT_NEAR(shown->get<engine::RectTransform>()->offset.x, expected.x, 1);
        EXPECT_TRUE(drawn(shown));
        // Turned away, it is up but not drawn; then it goes.
        camera->transform().parent()->setLocalEulerAngles({0, 180, 0});
        frames(1);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(drawn(shown));
        frames(90);
        EXPECT_FALSE(fb.marker->activeSelf());
        EXPECT_FALSE(fb.miss->activeSelf());
        EXPECT_FALSE(fb.confirm->activeSelf());
    }
}

// A miss at the cross-hair rings it from outside its white arms for the
// ring's whole life; one well off to the side keeps its small ring round the dust.
TEST_F(ShotEffectsTest, AMissRingStaysClearOfTheCrossHair) {
    struct Case {
        float turn;  // degrees the view turns before the miss is told
        bool roundCross;
    } cases[] = {{0, true}, {0.4f, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turned " + std::to_string(c.turn));
        rt.scenes().loadScene(0);
        SetUp();
        wall("Walls");
        Object& hud = scene().create("HUD");
        hud.add<engine::Canvas>();
        Object& box = scene().create("HitFeedback", &hud);
        auto& fb = box.add<game::HitFeedback>();
        fb.miss = &scene().create("MissMarker", &box);
        fb.miss->add<engine::RectTransform>();
        for (int i = 0; i < game::HitFeedback::kMissDots; ++i) {
            Object& dot = scene().create("MissDot", fb.miss.get());
            dot.add<engine::RectTransform>().size = {5, 5};  // as the mission's HUD has them
            dot.add<engine::Image>();
        }
        frames(2);
        shoot();
        camera->transform().parent()->setLocalEulerAngles({0, c.turn, 0});
        int seen = 0;
        for (int f = 0; f < 60; ++f) {
            frames(1);
            if (!fb.miss->activeSelf()) continue;
            seen++;
            const engine::Vec2 at = fb.miss->get<engine::RectTransform>()->offset;
            for (engine::Transform* t : fb.miss->transform().children()) {
                const engine::Vec2 dot = t->object().get<engine::RectTransform>()->offset;
                if (c.roundCross)
                    EXPECT_GT(glm::length(at + dot) - 2.5f, game::HitFeedback::kCrossHairReach)
                        << "frame " << f;
                else
                    EXPECT_LE(glm::length(dot), game::HitFeedback::kMissTo / 2 + 1e-3f) << "frame " << f;
            }
        }
        EXPECT_GT(seen, 20) << "the miss was told";
    }
}
