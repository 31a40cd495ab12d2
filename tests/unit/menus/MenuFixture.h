#pragma once
// A process of the game for menu tests: a fresh in-memory store, the
// scripted local clock, default settings, shared flags at their start values
// and the scene list; a screen is opened by number and stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/host/Clock.h"
#include "engine/host/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "game/menus/DeviceSettings.h"
#include "scenes/SceneList.h"

namespace menutest {

struct MenuFixture : ::testing::Test {
    engine::Runtime rt;

    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Random::seed(1);
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        engine::setUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
        engine::localClock().setScripted(*engine::DateTime::fromFields(2026, 3, 1, 12, 0, 0));
        game::resetSharedFlags();
        game::device::reset();
        engine::Screen::setCurrent(1280, 720, false);  // a new process's headless screen
        scenes::registerSceneList(rt.scenes());
    }
    // Leaves the process as the next test expects it: default settings, the
    // system clock, a full-size screen, the shared flags at their start values.
    void TearDown() override {
        engine::localClock().useSystem();
        engine::setSettings(engine::Settings{});
        engine::Screen::setCurrent(1280, 720, false);
        game::device::reset();
        game::resetSharedFlags();
    }

    void open(int sceneIndex) { rt.scenes().loadScene(sceneIndex); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Steps frames until `done` holds, at most `maxFrames`; whether it held.
    template <class F>
    bool until(F done, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
        return done();
    }
    bool untilScene(const char* name, int maxFrames = 120) {
        return until([&] { return scene().name() == name; }, maxFrames);
    }
    engine::Scene& scene() { return *rt.scenes().active(); }

    // The live component of class T (also on an inactive object).
    // Missing, the test stops there (the throw ends it as a failure) instead
    // of going on through a null reference.
    template <class T>
    T& live() {
        T* c = scene().findComponent<T>(true);
        if (!c)
            throw std::runtime_error(std::string("no live ") + typeid(T).name() + " in " + scene().name());
        return *c;
    }
    engine::Object& object(const char* name) {
        engine::Object* o = scene().findIncludingInactive(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name + " in " + scene().name());
        return *o;
    }
    // Clicks the button on the named object; false when it is not clickable.
    bool press(const char* name) {
        auto* b = object(name).get<engine::Button>();
        return b && b->click();
    }
    static int pref(const char* key) { return engine::Prefs::getInt(key); }
    static void setPref(const char* key, int v) { engine::Prefs::setInt(key, v); }
};

}  // namespace menutest
