#pragma once
// A launched game on an in-memory store and a scripted local clock, stepped
// frame by frame at 60 frames a second, with the host answering at the end
// of each frame as the main loop has it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/ads/AD.h"
#include "scenes/Game.h"
namespace boot_test {

inline engine::DateTime noon() {
    return *engine::DateTime::fromFields(2026, 12, 23, 12, 0, 0);
}

struct BootFixture : ::testing::Test {
    engine::Runtime rt;

    void SetUp() override {
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        setMasterVolume(1);
        engine::localClock().setScripted(noon());
        installHost();
        rt.endOfFrame = [] { engine::hostBridge().tick(); };
    }
    // The host must not outlive this fixture's runtime: it points at its scenes.
    void TearDown() override {
        engine::setHostBridge(nullptr);
        engine::localClock().useSystem();
    }
    void installHost() {
        engine::DesktopHost::Options o;
        o.scenes = &rt.scenes();
        o.callbackObject = std::string(game::AD::kBridgeObjectName);
        engine::setHostBridge(std::make_unique<engine::DesktopHost>(std::move(o)));
    }

    static void setMasterVolume(float v) { engine::AudioListener::volume = v; }
    void launch() { scenes::launch(rt, scenes::LaunchOptions{}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    engine::Scene& active() { return *rt.scenes().active(); }
    std::string sceneName() { return rt.scenes().active() ? rt.scenes().active()->name() : std::string(); }
    // Steps until the active scene is `name`; false after `maxFrames`.
    bool runUntilScene(const std::string& name, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && sceneName() != name; ++i) frames(1);
        return sceneName() == name;
    }
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> out;
        for (auto& c : engine::hostBridge().calls()) out.push_back(c.method);
        return out;
    }
    // A store that has been through the first run already.
    static void storeAfterFirstRun() { engine::Prefs::setInt("FirstTime", -1); }
    static void setEnergyTime(engine::DateTime t) {
        engine::Prefs::setString("energyTime", engine::formatDateText(t));
    }
};

}  // namespace boot_test
