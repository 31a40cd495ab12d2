#pragma once
// A small scene for the rifle's rules: the kit's player from the rifle
// builder, one rifle object with a WeaponBehavior at its defaults (each test
// changes what it needs before the first frame), and people to shoot at.
// The kit's flags (stance, zoom, input) are set by the tests themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/CameraControl.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/MouseLook.h"
#include "kit/PlayerBody.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"
#include "scenes/Game.h"
#include "scenes/RifleBuilder.h"

namespace weapontest {

using engine::Object;
using engine::Scene;
using engine::Vec3;

struct WeaponFixture : ::testing::Test {
    engine::Runtime rt;
    scenes::RifleRig rig;
    game::WeaponBehavior* w = nullptr;
    // Runs inside the scene build, after the rifle is made: set fields here
    // that the rifle reads at start.
    std::function<void(game::WeaponBehavior&)> configure;

    void SetUp() override {
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        scenes::resetProcessState();
    }
    void TearDown() override { engine::Time::setTimeScale(1); }

    // Builds the scene for mission `mission` and runs its first frame.
    void open(int mission = 1) {
        engine::Prefs::setInt("currentmission", mission);
        rt.scenes().clearSceneList();
        rt.scenes().addScene(6, "RifleTest", [this](Scene& s) {
            rig = scenes::buildRifleRig(s);
            Object& rifle = s.create("Rifle", rig.weapons);
            w = &rifle.add<game::WeaponBehavior>();
            w->bulletMask = scenes::kRifleBulletMask;
            if (configure) configure(*w);
        });
        rt.scenes().loadScene(6);
        frames(1);
        rig.input->keyboard = false;
    }
    // Past the first 2 s after the load, in which no reload may start.
    void settle() { seconds(2.05f); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    Scene& scene() { return *rt.scenes().active(); }

    // A person with a "body" and a "head" collider, standing `z` metres ahead
    // and `x` to the right.
    game::CharacterGenericHandler& person(const std::string& name, float z, float x = 0) {
        Object& p = scene().create(name);
        p.transform().setPosition(Vec3(x, 0, z));
        auto& h = p.add<game::CharacterGenericHandler>();
        Object& b = scene().create(name + "_body", &p);
        b.tag = "body";
        b.transform().setLocalPosition(Vec3(0, 1.1f, 0));
        b.add<engine::BoxCollider>().size = Vec3(0.5f, 0.8f, 0.3f);
        Object& hd = scene().create(name + "_head", &p);
        hd.tag = "head";
        hd.transform().setLocalPosition(Vec3(0, 1.7f, 0));
        hd.add<engine::SphereCollider>().radius = 0.12f;
        return h;
    }
    static engine::RaycastHit hitOn(Object& o) {
        engine::RaycastHit h;
        h.object = &o;
        h.collider = o.get<engine::Collider>();
        h.point = o.transform().position();
        return h;
    }
};

}  // namespace weapontest
