// The mission scene as built from the data files: the HUD layout the
// sniper view and bullet camera rely on, the wiring of the manager and the
// objective check, the intro cinematic in real time, the debug buttons, and
// the refusal of a mission whose data is missing or wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/PointerRouter.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/core/SharedFlags.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"
#include "game/mission/MissionCompletionScript.h"
#include "game/sniper/Player_Controller.h"
#include "scenes/SceneList.h"
#include "tests/unit/support/TestData.h"

namespace {

using engine::Object;
using engine::Time;

struct MissionScene : ::testing::Test {
    engine::Runtime rt;
    // Tests below point the data folder elsewhere; the caller's comes back after.
    testutil::ScopedEnv dataDir{"SNIPER_DATA_DIR"};
    void SetUp() override {
        ASSERT_TRUE(testutil::missionDataFound());
        Time::reset();
        engine::Input::reset();
        engine::Audio::reset();
        engine::Random::seed(1);
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        game::resetSharedFlags();
        engine::Prefs::setInt("FirstTime", -1);  // not a first run: the loading scene keeps the store
        scenes::registerSceneList(rt.scenes());
    }
    void TearDown() override {
        engine::setSettings(engine::Settings{});
        Time::setTimeScale(1);
    }
    void open(int mission) {
        engine::Prefs::setInt("currentmission", mission);
        rt.scenes().loadScene("MissionScene");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) rt.frame(1.f / 60.f);
    }
    engine::Scene& scene() { return *rt.scenes().active(); }
    game::General* general() { return scene().findComponent<game::General>(true); }
    Object* find(const char* name) { return scene().findIncludingInactive(name); }
};

TEST_F(MissionScene, TheHudKeepsTheLayoutTheBulletCameraFindsByPosition) {
    open(5);
    Object* hud = scene().findWithTag("canvas");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->name, "HUD");
    EXPECT_EQ(scene().findAllWithTag("canvas").size(), 1u);
    Object& normal = hud->transform().child(2)->child(0)->object();
    EXPECT_EQ(normal.name, "NormalPanel");
    EXPECT_EQ(hud->transform().child(2)->child(1)->object().name, "ScopePanel");
    EXPECT_EQ(find("TouchControls")->tag, "touch");
    EXPECT_NE(scene().findWithTag("headshot"), nullptr);
    auto* zoom = find("ZoomSlider")->get<engine::Slider>();
    EXPECT_FLOAT_EQ(zoom->value(), 30);
    EXPECT_FLOAT_EQ(zoom->minValue, 5);
    for (int i = 0; i < 8; i++) EXPECT_NE(find(("Scope" + std::to_string(i)).c_str()), nullptr);
}

TEST_F(MissionScene, TheManagerAndTheObjectiveAreWiredToTheMissionsObjects) {
    open(30);
    auto* g = general();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->missionNumber, 30);
    EXPECT_TRUE(g->missionPanel && g->missionStart && g->completePanel && g->failedUi && g->pauseUi);
    EXPECT_TRUE(g->settingsUi && g->loadingUi && g->rateUsPanel && g->headShot && g->bloodUi && g->heathFg);
    EXPECT_TRUE(g->player && g->positions[29] && g->cinematics[29] && g->levelAnimator[29]);
    for (int i = 0; i < 5; i++) EXPECT_TRUE(g->stars[i]);
    EXPECT_TRUE(g->levels[29]->activeSelf());
    EXPECT_FALSE(g->levels[28]->activeSelf());
    auto* mcs = scene().findComponent<game::MissionCompletionScript>(true);
    for (auto& name : game::MissionCompletionScript::referenceNames(30)) {
        auto* ref = mcs->reference(name);
        ASSERT_TRUE(ref && *ref) << name;
        EXPECT_EQ((*ref)->object().name, name);
    }
    EXPECT_FALSE(find("mission30Char5")->activeSelf());  // arrives by car
    EXPECT_NE(find("BossCar"), nullptr);
    EXPECT_NE(find("EndCamera"), nullptr);
}

TEST_F(MissionScene, TheIntroRunsInRealTimeBehindTheStoppedGame) {
    open(3);
    for (int i = 0; i < 60 * 3 && !find("MissionPanel")->activeSelf(); i++) frames(1);
    EXPECT_TRUE(find("MissionPanel")->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);  // stopped 2 s in; the briefing came at 2.5 s of real time
    EXPECT_EQ(general()->missionName->text, "三个武装人员");
    EXPECT_FALSE(game::General::allowGameStart);
    ASSERT_TRUE(find("StartButton")->get<engine::Button>()->click());
    frames(100);  // the rest of the flight: 1.5 s
    EXPECT_TRUE(game::General::allowGameStart);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(find("Cinematic03")->activeSelf());
    EXPECT_TRUE(find("Player")->activeSelf());
}

// A carried bomb rides on the carrier's back, stops no shot, and goes off
// where he stopped when the alarm came, not where he was going.
TEST_F(MissionScene, ACarriedBombGoesOffWhereItsCarrierStands) {
    open(27);
    for (int i = 0; i < 60 * 3 && !find("MissionPanel")->activeSelf(); i++) frames(1);
    ASSERT_TRUE(find("StartButton")->get<engine::Button>()->click());
    frames(100);
    ASSERT_TRUE(game::General::allowGameStart);
    Object* carrier = find("mission27Char2");
    Object* bag = find("BombCrate2");
    ASSERT_TRUE(carrier && bag);
    EXPECT_TRUE(bag->transform().isChildOf(&carrier->transform()));
    EXPECT_TRUE(bag->getAllInChildren<engine::Collider>().empty());
    frames(120);  // two seconds up the street
    game::Player_Controller::chaosNow = true;
    frames(2);
    const engine::Vec3 stood = carrier->transform().position();
    EXPECT_GT(stood.z, 25);
    EXPECT_FALSE(game::Mission4::explode);
    frames(60 * 5 + 10);
    EXPECT_TRUE(game::Mission4::explode);
    EXPECT_TRUE(game::General::fail);
    EXPECT_EQ(find("BombCrate2"), nullptr);
    float nearest = 1e9f;  // both bombs went off; one of the blasts is his
    for (auto& o : scene().objects())
        if (o->name == "Explosion") {
            engine::Vec3 at = o->transform().position();
            nearest = std::min(nearest,
                               glm::distance(engine::Vec3(at.x, 0, at.z), engine::Vec3(stood.x, 0, stood.z)));
        }
    EXPECT_LT(nearest, 0.5f);
}

// A finger on the HUD's pause button behind an open result panel presses the
// panel's cover, not the button: the game stays stopped behind the panel.
TEST_F(MissionScene, AResultPanelTakesThePressesMeantForTheHudBelow) {
    open(5);
    for (int i = 0; i < 60 * 3 && !find("MissionPanel")->activeSelf(); i++) frames(1);
    ASSERT_TRUE(find("StartButton")->get<engine::Button>()->click());
    frames(100);
    ASSERT_TRUE(game::General::allowGameStart);
    auto tap = [&](const char* name) {
        auto ui = engine::render::layoutUi({&scene()}, engine::Vec2(1280, 720));
        const auto* node = ui.find(find(name));
        EXPECT_NE(node, nullptr) << name;
        if (!node) return;
        engine::Vec2 at(node->rect.x + node->rect.w / 2, node->rect.y + node->rect.h / 2);
        engine::render::PointerRouter router;
        router.press(engine::render::PointerRouter::kMouse, at, ui);
        router.release(engine::render::PointerRouter::kMouse, at, ui);
    };
    tap("PauseButton");  // in play the button answers
    EXPECT_TRUE(find("PausePanel")->activeSelf());
    tap("ResumeButton");
    EXPECT_FALSE(find("PausePanel")->activeSelf());
    general()->CompleteFunction();
    tap("PauseButton");
    EXPECT_FALSE(find("PausePanel")->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST_F(MissionScene, DebugLevelButtonsOnlyWithTheDebugKeys) {
    open(1);
    EXPECT_EQ(find("DebugLevels"), nullptr);
    engine::Settings s;
    s.debugKeys = true;
    engine::setSettings(s);
    open(1);
    ASSERT_NE(find("DebugLevels"), nullptr);
    ASSERT_TRUE(find("Level12")->get<engine::Button>()->click());
    frames(1);
    EXPECT_EQ(engine::Prefs::getInt("currentmission"), 12);
    EXPECT_EQ(scene().name(), "Loading");
}

TEST_F(MissionScene, AMissionWithoutDataIsRefusedWithAWayBack) {
    auto dir = std::filesystem::temp_directory_path() / "sniper_mission_scene_test_empty";
    std::filesystem::create_directories(dir / "data" / "missions");
    setenv("SNIPER_DATA_DIR", dir.c_str(), 1);
    open(2);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(general(), nullptr);
    Object* detail = find("MissionDataErrorDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->get<engine::Text>()->text.rfind("data/missions/02.toml:0:", 0), 0u);
    ASSERT_TRUE(find("BackToMenuButton")->get<engine::Button>()->click());
    frames(1);
    EXPECT_EQ(scene().name(), "Loading");
}

TEST_F(MissionScene, ABrokenDataFileIsRefusedWithItsLine) {
    auto dir = std::filesystem::temp_directory_path() / "sniper_mission_scene_test";
    std::filesystem::create_directories(dir / "data" / "missions");
    std::ofstream(dir / "data" / "missions" / "05.toml") << "number = 5\n[player]\nposition = [0, 1]\n";
    setenv("SNIPER_DATA_DIR", dir.c_str(), 1);
    open(5);
    EXPECT_EQ(general(), nullptr);
    ASSERT_NE(find("MissionDataErrorDetail"), nullptr);
    EXPECT_EQ(find("MissionDataErrorDetail")->get<engine::Text>()->text.rfind("data/missions/05.toml:3:", 0),
              0u);
    std::filesystem::remove_all(dir);
}

// The refusal page speaks to the player in Chinese like every other screen:
// the place in the data (for a bug report) and the reason in the game's words;
// the parser's English reason goes to the error log only.
TEST_F(MissionScene, TheRefusalSaysWhyInChinese) {
    struct Case {
        int mission;
        const char* file;    // written as data/missions/NN.toml; null: no file
        const char* copyOf;  // or a copy of the game's own file of this name
        const char* shown;
    } cases[] = {
        {5, "number = 5\n[player]\nposition = [0, 1]\n", nullptr,
         "data/missions/05.toml:3: 任务数据的这一行写错了，详情已写入错误日志"},
        {7, nullptr, "08.toml", "data/missions/07.toml:1: 文件里写的是第 8 号任务，应为第 7 号"},
        {9, nullptr, nullptr, "data/missions/09.toml:0: 找不到第 9 号任务的数据文件"},
    };
    auto dir = std::filesystem::temp_directory_path() / "sniper_mission_refusal_test";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data" / "missions");
        char name[16];
        std::snprintf(name, sizeof name, "%02d.toml", c.mission);
        if (c.file) std::ofstream(dir / "data" / "missions" / name) << c.file;
        if (c.copyOf)
            std::filesystem::copy_file(
                std::filesystem::path(SNIPER_SOURCE_DIR) / "data" / "missions" / c.copyOf,
                dir / "data" / "missions" / name);
        setenv("SNIPER_DATA_DIR", dir.c_str(), 1);
        open(c.mission);
        ASSERT_NE(find("MissionDataErrorDetail"), nullptr);
        EXPECT_EQ(find("MissionDataErrorDetail")->get<engine::Text>()->text, c.shown);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
