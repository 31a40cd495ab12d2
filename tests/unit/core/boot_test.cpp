// The boot: first-run values in order, the routing of the loading scene, the
// bar that follows the background load, and the refill of empty energy.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "engine/ui/Widgets.h"
#include "game/core/FirstRunDefaults.h"
#include "game/core/Loading.h"
#include "game/core/SharedFlags.h"
#include "game/menus/MainMenuScript.h"
#include "scenes/SceneList.h"
#include "tests/unit/core/BootFixture.h"

namespace {

// Drives the start of the game through the shared fixture. A test fills the store, launches, sets
// the process-wide statics Loading::onceLevel, Loading::once and MainMenuScript::leveltoload where
// the route matters, then asks for the loading scene and steps frames until the expected scene is
// active. The order counts: the store must be in place before the launch, and the statics are set
// after it. Loops over cases install a fresh store each time, because the store and the statics
// outlive a single launch.
struct Boot : boot_test::BootFixture {};
using game::Loading;
using game::MainMenuScript;
namespace Prefs = engine::Prefs;

// Notes every write with the two flags the defaults also set, so the order of
// all ten steps can be read back.
class RecordingPrefs final : public engine::PrefsStore {
public:
    // One store write with the flags as they stood at that moment, so flag changes can be placed
    // between two writes.
    struct Write {
        std::string key;
        engine::PrefsValue value;
        int leveltoload;
        bool onceLevel;
    };
    std::vector<Write> writes;

    int getInt(const std::string& k, int d) const override { return mem_.getInt(k, d); }
    float getFloat(const std::string& k, float d) const override { return mem_.getFloat(k, d); }
    std::string getString(const std::string& k, const std::string& d) const override {
        return mem_.getString(k, d);
    }
    // The comma operator runs note() before the value is stored. int32_t{v} fixes the recorded
    // type, so it compares equal to the int32_t entries of the expected table.
    void setInt(const std::string& k, int v) override { note(k, int32_t{v}), mem_.setInt(k, v); }
    void setFloat(const std::string& k, float v) override { note(k, v), mem_.setFloat(k, v); }
    void setString(const std::string& k, const std::string& v) override { note(k, v), mem_.setString(k, v); }
    bool hasKey(const std::string& k) const override { return mem_.hasKey(k); }
    void deleteAll() override { mem_.deleteAll(); }

private:
    void note(const std::string& k, engine::PrefsValue v) {
        writes.push_back({k, std::move(v), MainMenuScript::leveltoload, Loading::onceLevel});
    }
    engine::MemoryPrefs mem_;
};

// The flags are static and may carry values from an earlier test in the same process. Without the
// reset, onceLevel could already be true on the first row.
TEST_F(Boot, FirstRunDefaultsAreTheTenWritesInOrder) {
    game::resetSharedFlags();
    auto store = std::make_unique<RecordingPrefs>();
    // The raw pointer is taken before the move empties `store`. It stays usable as long as this
    // store remains installed.
    RecordingPrefs* rec = store.get();
    Prefs::install(std::move(store));
    // 0.4 differs from the 1 that SetUp sets, so the "volume" row shows that the listener's
    // current volume is stored, not a constant.
    setMasterVolume(0.4f);

    game::writeFirstRunDefaults();

    // Step 1 (the destination) is seen by the first store write; step 9
    // (onceLevel) by the last one only.
    struct Expected {
        const char* key;
        engine::PrefsValue value;
        bool onceLevel;
    };
    // Eight store writes and two flag changes make the ten steps. onceLevel is still false on the
    // currentmission row and true on the FirstTime row, so it is set between those two.
    const Expected expected[] = {
        {"quality", int32_t{1}, false},
        {"sensitivity", 5.0f, false},
        {"volume", 0.4f, false},
        {"nextmission", int32_t{1}, false},
        {"practice", int32_t{1}, false},
        {"ingamesniper", int32_t{1}, false},
        {"currentmission", int32_t{1}, false},
        {"FirstTime", int32_t{-1}, true},
    };
    // An ASSERT, because the loop below indexes writes by the length of the expected table.
    ASSERT_EQ(rec->writes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(rec->writes[i].key, expected[i].key);
        EXPECT_EQ(rec->writes[i].value, expected[i].value);
        EXPECT_EQ(rec->writes[i].leveltoload, 1);
        EXPECT_EQ(rec->writes[i].onceLevel, expected[i].onceLevel);
    }
}

TEST_F(Boot, VeryFirstLaunchOpensMissionOneWithFullEnergy) {
    launch();
    frames(1);
    active().findComponentByClass("StrtGameBtn");
    ASSERT_TRUE(active().find("StartButton")->get<engine::Button>()->click());
    frames(1);
    EXPECT_EQ(sceneName(), "Loading");
    frames(1);
    EXPECT_EQ(Prefs::getInt("FirstTime"), -1);
    // Nothing wrote "energy" before, and an absent key reads 0, so the loading scene's refill
    // gives 10.
    EXPECT_EQ(Prefs::getInt("energy"), 10);
    EXPECT_EQ(Prefs::getInt("currentmission"), 1);
    EXPECT_TRUE(Loading::onceLevel);
    EXPECT_TRUE(runUntilScene("MissionScene"));
    // The whole list is compared, so a second host call anywhere on the way to the mission fails
    // too.
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"ShowStartAD"});
}

// A later start of the loading scene leaves the player's choices alone.
TEST_F(Boot, DefaultsAreNotWrittenAgainOnceFirstTimeIsSet) {
    storeAfterFirstRun();
    Prefs::setInt("quality", 3);
    Prefs::setInt("currentmission", 7);
    launch();
    rt.scenes().loadScene(scenes::kLoading);
    frames(1);
    EXPECT_EQ(Prefs::getInt("quality"), 3);
    EXPECT_EQ(Prefs::getInt("currentmission"), 7);
    // writeFirstRunDefaults would have set this flag, so false also shows that it did not run.
    EXPECT_FALSE(Loading::onceLevel);
}

// The first three fields are set before the load; `opens` and `onceAfter` are what must come out.
struct RouteCase {
    bool onceLevel;
    bool once;
    int destination;
    const char* opens;
    bool onceAfter;
};

// onceLevel turns every destination but 2 into the mission; otherwise the
// first pass of a process opens the main menu; then the caller decides, and
// a destination the loading scene does not know opens the main menu.
const RouteCase kRoutes[] = {
    {false, true, 0, "UI_MainMenu", false},   {false, true, 1, "UI_MainMenu", false},
    {false, true, 2, "UI_MainMenu", false},   {false, false, 0, "StartGame", true},
    {false, false, 1, "MissionScene", false}, {false, false, 2, "UI_MainMenu", false},
    {true, true, 0, "MissionScene", true},    {true, false, 0, "MissionScene", false},
    {true, true, 2, "UI_MainMenu", false},    {true, false, 2, "UI_MainMenu", false},
    {false, false, 4, "UI_MainMenu", false},  {false, false, 6, "UI_MainMenu", false},
    {false, false, -3, "UI_MainMenu", false}, {true, false, 6, "MissionScene", false},
};

// Worked rows: {false, true, 1} opens the menu and clears once, so the next pass {false, false, 1}
// reaches the mission. {true, true, 0} opens the mission and leaves once true, as that route does
// not use up the first pass.
TEST_F(Boot, DestinationRules) {
    for (auto& c : kRoutes) {
        SCOPED_TRACE(testing::Message() << "onceLevel " << c.onceLevel << ", once " << c.once
                                        << ", destination " << c.destination);
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        // Without this mark the defaults would be written during the load, setting leveltoload to
        // 1 and onceLevel to true over the case's own values.
        storeAfterFirstRun();
        launch();
        Loading::onceLevel = c.onceLevel;
        Loading::once = c.once;
        MainMenuScript::leveltoload = c.destination;
        rt.scenes().loadScene(scenes::kLoading);
        EXPECT_TRUE(runUntilScene(c.opens, 30)) << "still on " << sceneName();
        EXPECT_EQ(Loading::once, c.onceAfter);
    }
}

// Quitting to the start screen and pressing start again reaches the main menu.
TEST_F(Boot, StartScreenReachedFromTheMenuLeadsBackToTheMenu) {
    storeAfterFirstRun();
    launch();
    // Destination 0 with once false opens StartGame and sets once back to true. That is why the
    // later click leads to the menu by the first-pass rule.
    Loading::once = false;
    MainMenuScript::leveltoload = 0;
    rt.scenes().loadScene(scenes::kLoading);
    ASSERT_TRUE(runUntilScene("StartGame"));
    frames(1);
    ASSERT_TRUE(active().find("StartButton")->get<engine::Button>()->click());
    EXPECT_TRUE(runUntilScene("UI_MainMenu"));
}

TEST_F(Boot, BarFollowsTheLoadInPhysicsStepsAndTimeRunsAgain) {
    storeAfterFirstRun();
    launch();
    engine::Time::setTimeScale(0);
    rt.scenes().loadScene(scenes::kLoading);
    // loadScene called between frames switches at once, so the bar can be found before a frame has
    // run.
    auto* bar = active().find("LoadingBar")->get<engine::Image>();
    auto* loading = active().findComponent<Loading>();
    EXPECT_EQ(bar->fillAmount, 0.f);
    float lastFill = 0;
    int risingFrames = 0;
    for (int i = 0; i < 30 && sceneName() == "Loading"; ++i) {
        frames(1);
        // After the switch, `bar` and `loading` belong to a scene that is no longer active, so
        // they must not be read again.
        if (sceneName() != "Loading") break;
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        // lastFill is the bar of the frame before, so the bar may lag behind the load but not run
        // ahead of it.
        EXPECT_GE(loading->progress, lastFill);
        if (bar->fillAmount > lastFill) risingFrames++;
        lastFill = bar->fillAmount;
    }
    // A bar that jumps from 0 to full counts as one rising frame and fails.
    EXPECT_GE(risingFrames, 2) << "the bar should move over several frames";
    EXPECT_EQ(sceneName(), "UI_MainMenu");
}

struct EnergyCase {
    bool present;
    int energy;
    int after;
};

// Only exactly 0 is refilled: -1 and 12 stay as they are, and an absent key counts as 0.
TEST_F(Boot, LoadingSceneRefillsOnlyAnEmptyMeter) {
    const EnergyCase cases[] = {{false, 0, 10}, {true, 0, 10}, {true, -1, -1}, {true, 5, 5}, {true, 12, 12}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.energy);
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        storeAfterFirstRun();
        if (c.present) Prefs::setInt("energy", c.energy);
        launch();
        rt.scenes().loadScene(scenes::kLoading);
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), c.after);
    }
}

}  // namespace
