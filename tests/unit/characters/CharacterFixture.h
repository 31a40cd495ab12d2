#pragma once
// A bare scene for the characters' rules: the process state reset as at a
// process start, an in-memory store, and helpers to make people and points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/AIWayPoints.h"
#include "game/characters/BezierMover.h"
#include "game/core/SharedFlags.h"
#include "scenes/Game.h"

namespace chartest {

using engine::Object;
using engine::Scene;
using engine::Vec3;

struct CharacterFixture : ::testing::Test {
    engine::Runtime rt;

    void SetUp() override {
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        scenes::resetProcessState();
        rt.scenes().clearSceneList();
        rt.scenes().addScene(0, "Characters", [](Scene&) {});
        rt.scenes().loadScene(0);
    }
    void TearDown() override { engine::Time::setTimeScale(1); }

    Scene& scene() { return *rt.scenes().active(); }
    void frames(int n = 1, float fps = 60) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / fps);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    static void mission(int n) { engine::Prefs::setInt("currentmission", n); }

    Object& point(const std::string& name, Vec3 at) {
        Object& o = scene().create(name);
        o.transform().setPosition(at);
        return o;
    }
    // A path container holding one waypoint object per point.
    Object& path(const std::vector<Vec3>& points, bool reversed = false) {
        Object& c = scene().create("Path");
        auto& list = c.add<game::AIWayPoints>();
        list.check = reversed;
        for (size_t i = 0; i < points.size(); ++i) {
            Object& w = scene().create("Waypoint" + std::to_string(i + 1), &c);
            w.transform().setPosition(points[i]);
            list.waypoints.emplace_back(&w);
        }
        return c;
    }
    // An object following `container`, placed at the path's start.
    game::BezierMover& follower(Object& container, Vec3 start, float speed = 1) {
        Object& o = scene().create("Walker");
        o.transform().setPosition(start);
        auto& m = o.add<game::BezierMover>();
        m.waypointscontainer = &container;
        m.speed = speed;
        return m;
    }
};

}  // namespace chartest
