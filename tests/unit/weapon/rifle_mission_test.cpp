// Missions won with the rifle front end in the real mission scene: the
// scene as built for the mission, its sniper view swapped for the rifle
// front end, a marksman aiming at each target in turn and pressing the
// on-screen fire button, until the mission manager declares success.
#include <memory>

#include <gtest/gtest.h>
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/mission/General.h"
#include "game/mission/MissionCompletionScript.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Raycasting.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "game/weapon/WeaponBehavior.h"
#include "kit/InputLayer.h"
#include "scenes/Game.h"
#include "scenes/PersonBuilder.h"
#include "scenes/RifleBuilder.h"
#include "scenes/SceneList.h"
#include "tests/unit/support/TestData.h"

namespace weapontest {
namespace {

using engine::Object;
using engine::Scene;

struct RifleMission : ::testing::Test {
    engine::Runtime rt;
    game::General* general = nullptr;
    game::WeaponBehavior* rifle = nullptr;
    game::ScopeFireControls* controls = nullptr;

    void SetUp() override {
        ASSERT_TRUE(testutil::missionDataFound());
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        scenes::resetProcessState();
    }
    void TearDown() override { engine::Time::setTimeScale(1); }

    // The tutorial's requests in the order they were raised.
    std::vector<std::string> requests;
    bool wasEnemy = false, wasAim = false, wasFire = false;
    void noteRequests() {
        using T = game::TutorialController;
        if (T::getEnemy && !wasEnemy) requests.push_back("enemy");
        if (T::getAim && !wasAim) requests.push_back("aim");
        if (T::getFire && !wasFire) requests.push_back("fire");
        wasEnemy = T::getEnemy;
        wasAim = T::getAim;
        wasFire = T::getFire;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt.frame(1.f / 60);
            noteRequests();
        }
    }
    Scene& scene() { return *rt.scenes().active(); }

    void openMission(int n, int gun) {
        engine::Prefs::setInt("FirstTime", -1);
        engine::Prefs::setInt("currentmission", n);
        engine::Prefs::setInt("city", 2);
        engine::Prefs::setInt("ingamesniper", gun);
        scenes::registerSceneList(rt.scenes());
        rt.scenes().loadScene("MissionScene");
        general = scene().findComponent<game::General>(true);
        ASSERT_TRUE(general && general->player);
        Object& sniper = *general->player;
        sniper.setActive(false);
        scenes::SniperHud hud;
        hud.canvas = scene().findWithTag("canvas");
        if (Object* b = scene().findIncludingInactive("FireButton"))
            hud.fireButton = b->get<engine::Button>();
        if (Object* z = scene().findIncludingInactive("ZoomSlider")) hud.zoomSlide = z->get<engine::Slider>();
        hud.touch = scene().findWithTag("touch");
        scene().beginBuild();
        Object& player = scenes::buildRiflePlayer(scene(), hud);
        scene().endBuild();
        player.transform().setPosition(sniper.transform().position());
        player.transform().setRotation(sniper.transform().rotation());
        general->player = &player;
        for (auto* w : scene().findComponents<game::WeaponBehavior>()) rifle = w;
        controls = scene().findComponent<game::ScopeFireControls>();
        scene().findComponent<kit::InputLayer>()->keyboard = false;
        for (int i = 0; i < 600 && !general->missionStart->activeInHierarchy(); ++i) frames(1);
        general->OnStartMission();
        for (int i = 0; i < 600 && !game::General::allowGameStart; ++i) frames(1);
        ASSERT_TRUE(game::General::allowGameStart);
        controls->ZoomGun();
        frames(40);
    }
    // Aims at the person's part every frame and fires until the person is dead.
    bool shoot(const std::string& name, const char* part, int maxFrames = 6000) {
        auto* ref = scene().findComponent<game::MissionCompletionScript>(true)->reference(name);
        if (!ref || !*ref) return false;
        game::CharacterGenericHandler& p = **ref;
        int since = 1000;
        for (int i = 0; i < maxFrames && !p.dead; ++i) {
            if (Object* at = scenes::personPart(p.object(), part))
                scenes::aimRifleAt(scene(), at->transform().position());
            // The on-screen fire button: it does nothing while it is hidden.
            auto* fire = controls->shootingButton ? controls->shootingButton->get<engine::Button>() : nullptr;
            if (since++ > 90 && !game::WeaponBehavior::lastBullet && fire && fire->click()) since = 0;
            frames(1);
        }
        return p.dead;
    }
    bool untilComplete(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !game::General::complete; ++i) frames(1);
        return game::General::complete;
    }
};

TEST_F(RifleMission, MissionThree) {
    openMission(3, 3);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->numberOfTargets, 3);
    EXPECT_TRUE(shoot("mission3Char1", "head"));
    EXPECT_TRUE(shoot("mission3Char2", "head"));
    EXPECT_FALSE(game::WeaponBehavior::lastBullet);
    EXPECT_FALSE(game::General::complete);
    EXPECT_TRUE(shoot("mission3Char3", "body"));
    EXPECT_TRUE(game::WeaponBehavior::lastBullet);
    EXPECT_TRUE(untilComplete());
    EXPECT_FALSE(game::General::fail);
}

TEST_F(RifleMission, MissionOneWithItsHints) {
    openMission(1, 1);
    // The scope went up at the start, before the hints asked for it: the
    // scope step reports as soon as the enemy step is done.
    EXPECT_TRUE(game::TutorialController::getEnemy);
    EXPECT_FALSE(controls->shootingButton->activeInHierarchy()) << "no fire button before the fire step";
    auto names = game::MissionCompletionScript::referenceNames(1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(shoot(names[0], "body"));
    EXPECT_TRUE(game::WeaponBehavior::lastBullet) << "one target: the kill shot";
    EXPECT_FALSE(scene().findIncludingInactive("RifleTutorial")->activeSelf());
    EXPECT_EQ(requests, (std::vector<std::string>{"enemy", "aim", "fire"}));
    EXPECT_TRUE(untilComplete());
}

TEST_F(RifleMission, MissionThirtyCountsFourOnTheRifle) {
    openMission(30, 4);  // the heavy rifle: its spread keeps head shots on the head
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->numberOfTargets, 4);
    auto names = game::MissionCompletionScript::requiredTargets(30);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(shoot(names[i], "head")) << names[i];
        EXPECT_EQ(game::WeaponBehavior::lastBullet, i + 1 == names.size()) << names[i];
    }
    EXPECT_TRUE(untilComplete());
    // Instant head shots report through the aim ray's flag, the kill shot's
    // through its own, each counted once; a shot at the head of a running
    // target may strike its body instead, so at least three of the four.
    EXPECT_GE(general->headShotCount, 3);
    EXPECT_LE(general->headShotCount, 4);
}

TEST_F(RifleMission, AHeadShotReportedByBothFlagsCountsOnce) {
    openMission(3, 3);
    int before = general->headShotCount;
    game::Raycasting::headShot = true;
    game::KillShotBullet::headShot = true;
    frames(2);
    EXPECT_EQ(general->headShotCount, before + 1);
}

}  // namespace
}  // namespace weapontest
