/*
 * Builds a mission scene in code and steps it frame by frame for tests that derive from the
 * fixture. SetUp resets the process-wide state and registers the scenes, but the builder runs only
 * when openMission stores the mission number and loads the scene. A test then calls startPlay if
 * it needs the mission under way, moves on by frames or seconds, and reads the outcome through the
 * accessors. These search the active scene on each call, so a reference taken before a scene
 * change must be fetched again.
 */
#pragma once
// A small mission scene for the manager's rules: General with all its slots,
// panels, texts and sounds wired, a player, three shooters for m25/m29, and a
// MissionCompletionScript whose references point at people made per test.
// Scene 6 is this scene, scene 1 an empty stand-in for the loading scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/mission/General.h"
#include "game/mission/MissionCompletionScript.h"
#include "scenes/Game.h"

namespace missiontest {

using engine::Object;
using engine::Scene;
using engine::Vec3;

inline constexpr int kMissionScene = 6;
inline constexpr int kLoadingScene = 1;

inline void buildTestMission(Scene& s) {
    Object& mgr = s.create("GameManager");
    auto& g = mgr.add<game::General>();
    // Panels start hidden, so one found active was opened after the build.
    auto panel = [&](const char* name) {
        Object& o = s.create(name);
        o.setActive(false);
        return &o;
    };
    auto text = [&](const char* name) { return &s.create(name).add<engine::Text>(); };
    g.thisCanvas = &s.create("HUD").add<engine::Canvas>();
    g.completePanel = panel("CompletePanel");
    g.failedUi = panel("FailedPanel");
    g.pauseUi = panel("PausePanel");
    g.settingsUi = panel("SettingsPanel");
    g.loadingUi = panel("LoadingOverlay");
    g.headShot = panel("HeadShotBanner");
    g.bloodUi = panel("BloodOverlay");
    g.missionPanel = panel("MissionPanel");
    g.missionStart = panel("StartButton");
    // Unlike the panels above, this one starts active.
    g.rateUsPanel = &s.create("RateUsPanel");
    for (int i = 0; i < 5; i++) g.stars[i] = panel(("Star" + std::to_string(i + 1)).c_str());
    g.basicCash = text("BasicCash");
    g.basicGold = text("BasicGold");
    g.cashBonus = text("CashBonus");
    g.goldBonus = text("GoldBonus");
    g.combinedCash = text("CombinedCash");
    g.combinedGold = text("CombinedGold");
    g.xpLevel = text("XpLevel");
    g.missionName = text("MissionName");
    g.missionDetails = text("MissionDetails");
    g.mainObjective = text("MainObjective");
    g.failReasonLine = text("FailReason");
    g.hudWarning = text("HudWarning");
    g.missionName->text = "scene text";
    g.heathFg = &s.create("HealthFill").add<engine::Image>();
    g.shootingSound = &s.create("ShootingSound").add<engine::AudioSource>();
    g.endAudio = &s.create("EndAudio").add<engine::AudioSource>();
    g.bgSoundCalm = &s.create("CalmMusic").add<engine::AudioSource>();
    g.bgSoundChaos = &s.create("AlarmMusic").add<engine::AudioSource>();
    Object& levels = s.create("Levels");
    Object& poses = s.create("Poses");
    Object& cines = s.create("Cinematics");
    // Missions count from 1 and the slots from 0: mission 30 sits in index 29.
    for (int n = 1; n <= 30; n++) {
        Object& level = s.create("Level" + std::to_string(n), &levels);
        level.setActive(false);
        g.levels[n - 1] = &level;
        Object& cine = s.create("Cinematic" + std::to_string(n), &cines);
        cine.setActive(false);
        g.cinematics[n - 1] = &cine;
        // Skips only the pose: the level and cinematic of mission 9 are already wired above, and
        // positions[8] keeps its default.
        if (n == 9) continue;  // mission 9 has no pose: the player stays where the scene put it
        Object& pose = s.create("Pose" + std::to_string(n), &poses);
        // Each pose is different, so the player's place tells which one was applied: mission 4
        // gives (4, 10, -4) and a yaw of 12 degrees.
        pose.transform().setPosition(Vec3(n, 10, -n));
        pose.transform().setEulerAngles(Vec3(0, 3.f * n, 0));
        g.positions[n - 1] = &pose;
    }
    Object& player = s.create("Player");
    // No pose has a negative x or a height of 0, so a player who was never moved can be told from
    // one who was.
    player.transform().setPosition(Vec3(-5, 0, 0));
    Object& cam = s.create("MainCamera", &player);
    cam.tag = "MainCamera";
    cam.add<engine::Camera>().farClipPlane = 500;
    g.player = &player;
    g.m25 = &s.create("Shooter25").add<game::CharacterGenericHandler>();
    g.m29_1 = &s.create("Shooter29a").add<game::CharacterGenericHandler>();
    g.m29_2 = &s.create("Shooter29b").add<game::CharacterGenericHandler>();
    auto& mcs = s.create("MissionCompletion").add<game::MissionCompletionScript>();
    // People for all 30 missions are made, whichever mission is opened. The slot is dereferenced
    // unchecked, so each listed name must be one that reference() knows; if a name came up twice,
    // the later person would take the slot.
    for (int n = 1; n <= 30; n++)
        for (auto& name : game::MissionCompletionScript::referenceNames(n))
            *mcs.reference(name) = &s.create(name).add<game::CharacterGenericHandler>();
}

struct MissionFixture : ::testing::Test {
    engine::Runtime rt;

    // Loads no scene, so openMission must come before anything that uses scene().
    void SetUp() override {
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        scenes::resetProcessState();
        rt.scenes().clearSceneList();
        rt.scenes().addScene(kLoadingScene, "Loading", [](Scene& s) { s.create("LoadingStandIn"); });
        rt.scenes().addScene(kMissionScene, "MissionScene", buildTestMission);
    }
    void TearDown() override { engine::Time::setTimeScale(1); }

    // Opens the mission scene for mission n and runs its first frame.
    void openMission(int n) {
        // Stored before the load, so that the number is in place when the manager first runs.
        engine::Prefs::setInt("currentmission", n);
        rt.scenes().loadScene(kMissionScene);
        frames(1);
    }
    // Past the intro (time stops 2 s in) to the manager's play start, as the
    // cinematic's events and the start button do it.
    void startPlay() {
        seconds(2.1f);
        general().OnMissionPanelShow();
        general().OnStartMission();
        general().OnLevelStart();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    // Rounds to whole frames, as the cast alone would drop one when the product falls just short:
    // 2.1 s gives 126. These are unscaled seconds; with time stopped the frames still run but game
    // time stands still.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    template <class F>
    bool until(F done, int maxFrames) {
        // The condition is tested before each frame, so one that already holds costs no frames,
        // and once more on return, so success on the last allowed frame counts. It is called
        // repeatedly and should have no side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
        return done();
    }

    Scene& scene() { return *rt.scenes().active(); }
    game::General& general() { return *scene().findComponent<game::General>(true); }
    game::MissionCompletionScript& completion() {
        return *scene().findComponent<game::MissionCompletionScript>(true);
    }
    game::CharacterGenericHandler& person(const std::string& name) {
        return *completion().reference(name)->get();
    }
    bool active(const char* name) {
        Object* o = scene().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        // EXPECT_NE records the failure but does not stop, hence the null test. An object under an
        // inactive parent counts as not active.
        return o && o->activeInHierarchy();
    }
    static int pref(const char* key) { return engine::Prefs::getInt(key); }
};

}  // namespace missiontest
