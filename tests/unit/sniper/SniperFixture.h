#pragma once
// A small mission scene for the sniper view's rules: the real player (view,
// aim ray, rifle, bullet-camera template) wired to a HUD laid out as the
// mission scene lays it out (child 0 of child 2 of the canvas is the normal
// panel), people built by the mission's person builder, and a wall. The
// player stands at the origin looking along +Z. The zoom slider takes any
// value here (the mission's takes whole numbers), so 28.5 can be tried.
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
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/sniper/Action_Bullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "scenes/Game.h"
#include "scenes/PersonBuilder.h"
#include "scenes/PlayerBuilder.h"
#include "scenes/ScriptHooks.h"

namespace snipertest {

using engine::Object;
using engine::Scene;
using engine::Vec3;

struct SniperFixture : ::testing::Test {
    engine::Runtime rt;
    scenes::SniperHud hud;
    Object* player = nullptr;

    void SetUp() override {
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        scenes::resetProcessState();
        rt.scenes().clearSceneList();
    }
    void TearDown() override { engine::Time::setTimeScale(1); }

    // Opens the scene for mission n (its target count and tutorial) and runs its first frame.
    void open(int mission) {
        engine::Prefs::setInt("currentmission", mission);
        rt.scenes().clearSceneList();
        rt.scenes().addScene(0, "Sniper", [this](Scene& s) { build(s); });
        rt.scenes().loadScene(0);
        frames(1);
    }

    void build(Scene& s) {
        Object& sounds = s.create("HeadShotSound");
        sounds.tag = "headshot";
        sounds.add<engine::AudioSource>().clip =
            engine::AudioClipPtr(new engine::AudioClip{"impact", {0, 0}});
        buildHud(s);
        player = &scenes::buildPlayer(s, hud);
    }

    void buildHud(Scene& s) {
        hud = {};
        Object& canvas = s.create("HUD");
        canvas.tag = "canvas";
        canvas.add<engine::Canvas>();
        hud.canvas = &canvas;
        hud.touch = &s.create("TouchControls", &canvas);
        hud.touch->tag = "touch";
        s.create("HealthBar", &canvas);
        Object& controls = s.create("Controls", &canvas);
        hud.noScopePanel = &s.create("NormalPanel", &controls);
        hud.scopePanel = &s.create("ScopePanel", &controls);
        for (int i = 0; i < 8; i++) {
            Object& style = s.create("Scope" + std::to_string(i), hud.scopePanel);
            style.add<engine::Image>().sprite = "scope" + std::to_string(i);
            style.setActive(false);
            hud.scopes.push_back(&style);
        }
        hud.gpScope = &s.create("GPScope", hud.scopePanel).add<engine::Image>();
        hud.scopePanel->setActive(false);
        auto& zoom = s.create("ZoomSlider", &controls).add<engine::Slider>();
        zoom.minValue = 5;
        zoom.maxValue = 30;
        zoom.setValueWithoutNotify(30);
        hud.zoomSlide = &zoom;
        hud.zoomFiller = &s.create("ZoomFiller", &controls).add<engine::Image>();
        hud.zoomFiller->fillAmount = 0;
        hud.fireButton = &s.create("FireButton", &controls).add<engine::Button>();
    }

    // A person of the mission, feet at `at`, facing the player.
    Object& person(const std::string& name, Vec3 at, bool civilian = false) {
        scenes::PersonSpec spec;
        spec.name = name;
        spec.position = at;
        spec.yaw = 180;
        spec.marker = false;
        if (civilian) {
            spec.hitTag = "pedestrian";
            spec.enemyController = false;
        }
        scene().beginBuild();
        Object& p = scenes::buildPerson(scene(), spec);
        scene().endBuild();
        return p;
    }

    // A wall across the line of fire, `z` metres ahead.
    Object& wall(float z) {
        Object& w = scene().create("Wall");
        w.transform().setPosition({0, 1.5f, z});
        w.add<engine::BoxCollider>().size = {20, 6, 0.5f};
        return w;
    }

    // --- playing ------------------------------------------------------------------------------
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
        return done();
    }
    void slider(float v) { hud.zoomSlide->setValue(v); }
    void fire() { hud.fireButton->click(); }
    bool aim(Object& who, const char* part) { return scenes::scriptHooks().aim(who, part); }
    bool aimed(Object& who) { return scenes::scriptHooks().aimed(who); }
    // Looks straight along +Z, into the empty sky over the level.
    void lookAtSky() { player->transform().setLocalEulerAngles({-30, 0, 0}); }

    Scene& scene() { return *rt.scenes().active(); }
    game::Player_Controller& view() { return *player->get<game::Player_Controller>(); }
    game::Raycasting& ray() { return *scene().findComponent<game::Raycasting>(true); }
    engine::Camera& camera() { return *view().Camera; }
    Object* bulletCamera() { return scene().findIncludingInactive("BulletCamera"); }
    static game::CharacterGenericHandler& controller(Object& p) {
        return *p.get<game::CharacterGenericHandler>();
    }
    static int starts(const char* clip) { return engine::Audio::recording()->countStarts(clip); }
};

}  // namespace snipertest
