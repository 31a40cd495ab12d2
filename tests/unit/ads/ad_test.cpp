// The host ad bridge: one instance that outlives scene loads, the exact host
// method of each ad moment, the mission ad timer in physics steps, and the
// host's call back by name that grants a watched video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/host/DesktopHost.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/ads/AD.h"
#include "game/core/StrtGameBtn.h"
#include "scenes/SceneList.h"
#include "tests/unit/core/BootFixture.h"

namespace {

using game::AD;
namespace Prefs = engine::Prefs;

// The base SetUp runs first, then the store is filled, then the game launches. The one extra frame
// lets the start scene run before a test body reads AD::instance().
struct Bridge : boot_test::BootFixture {
    void SetUp() override {
        BootFixture::SetUp();
        storeAfterFirstRun();
        launch();
        frames(1);
    }
    // Needs a living bridge: EXPECT_NE records a failure but does not stop before the dereference.
    // Once the bridge is destroyed, tests read AD::instance() directly.
    AD& ad() {
        EXPECT_NE(AD::instance(), nullptr);
        return *AD::instance();
    }
    // Counts over the whole host log and not since the last check, so expected values add up
    // within a test.
    int callsOf(const std::string& method) const {
        int n = 0;
        for (auto& m : hostMethods()) n += m == method;
        return n;
    }
};

TEST_F(Bridge, OneInstanceSurvivesSceneLoads) {
    AD* first = AD::instance();
    ASSERT_NE(first, nullptr);
    // Living in the persistent scene is what keeps the pointer valid across the loads below.
    EXPECT_EQ(&first->scene(), &rt.scenes().persistent());
    // The start screen opened again makes a copy, which removes itself.
    for (int index : {scenes::kMainMenu, scenes::kStartGame, scenes::kMission, scenes::kStartGame}) {
        rt.scenes().loadScene(index);
        frames(2);
        EXPECT_EQ(AD::instance(), first);
        EXPECT_EQ(active().findComponents<AD>(true).size(), 0u);
        EXPECT_EQ(rt.scenes().persistent().findComponents<AD>(true).size(), 1u);
    }
}

TEST_F(Bridge, EachAdMomentCallsItsHostMethod) {
    struct Case {
        const char* op;
        std::vector<std::string> methods;
    };
    // The vectors are compared whole, so order and extra calls matter too: WinLoseAD must make two
    // calls, the second being the one VideoAD2 makes alone.
    const Case cases[] = {
        {"StartAD", {"ShowStartAD"}},
        {"ButtonClickAD", {"ButtonClickAD"}},
        {"WinLoseAD", {"ShowWinLoseAD", "ShowVideoAD_VideoAD2"}},
        {"VideoAD2", {"ShowVideoAD_VideoAD2"}},
        {"PauseAD", {"ShowPauseAD"}},
        {"VideoAD", {"ShowVideoAD_VideoAD"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The log is never cleared between cases; its size beforehand marks where this case's
        // calls begin.
        size_t before = hostMethods().size();
        auto* op = ad().members().findOp(c.op);
        ASSERT_NE(op, nullptr);
        op->call("");
        auto all = hostMethods();
        std::vector<std::string> made(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(made, c.methods);
    }
    // These two are only looked up, not called. What CallBack does is covered by the rewarded
    // video test.
    EXPECT_NE(ad().members().findOp("Show30YSAD"), nullptr);
    EXPECT_NE(ad().members().findOp("CallBack"), nullptr);
}

TEST_F(Bridge, HostCallsCarryTheirFrame) {
    frames(5);
    // Read before the call with no frame run in between, so the recorded number must match
    // exactly.
    int64_t frame = engine::Time::frameCount();
    ad().PauseAD();
    ASSERT_FALSE(engine::hostBridge().calls().empty());
    EXPECT_EQ(engine::hostBridge().calls().back().method, "ShowPauseAD");
    EXPECT_EQ(engine::hostBridge().calls().back().frame, frame);
}

// Every 30 s of scaled time while a mission from the mission-select page runs.
TEST_F(Bridge, MissionAdEveryThirtySecondsOfPhysicsSteps) {
    ad().isPlaying = true;
    // The timer counts down from 30: 0.5 s is left here. One more second crosses zero and restarts
    // it, leaving about 29.5, and the second ad falls due at 60 s of the 60.5 run in total.
    seconds(29.5f);
    EXPECT_EQ(callsOf("Show30AD"), 0);
    seconds(1);
    EXPECT_EQ(callsOf("Show30AD"), 1);
    EXPECT_GT(ad().time, 29.f);
    seconds(30);
    EXPECT_EQ(callsOf("Show30AD"), 2);
}

TEST_F(Bridge, MissionAdTimerStandsWhileTimeIsStoppedOrNoMissionRuns) {
    seconds(40);
    EXPECT_EQ(callsOf("Show30AD"), 0);
    // More than a full interval has passed, yet without isPlaying nothing was subtracted.
    EXPECT_FLOAT_EQ(ad().time, 30.f);

    ad().isPlaying = true;
    seconds(10);
    float left = ad().time;
    EXPECT_NEAR(left, 20.f, 0.05f);
    engine::Time::setTimeScale(0);
    seconds(60);
    EXPECT_EQ(ad().time, left);
    EXPECT_EQ(callsOf("Show30AD"), 0);
    // At half speed the ad waits for twice the real time.
    engine::Time::setTimeScale(0.5f);
    // With 20 s left at half speed the ad is due after 40 s: 39 s uses up 19.5, and the next two
    // seconds cross zero.
    seconds(39);
    EXPECT_EQ(callsOf("Show30AD"), 0);
    seconds(2);
    EXPECT_EQ(callsOf("Show30AD"), 1);
}

struct GrantCase {
    int energy;
    int after;
};

// The desktop host answers the rewarded video by calling AD.CallBack by name
// on the bridge object: +5, at most 10.
TEST_F(Bridge, WatchedVideoIsCalledBackByName) {
    // The cap applies to the sum, so 8 + 5 = 13 becomes 10 and 12 is brought down to 10. A
    // negative value is not raised to zero first: -1 gives 4.
    const GrantCase cases[] = {{8, 10}, {3, 8}, {0, 5}, {10, 10}, {12, 10}, {-1, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.energy);
        Prefs::setInt("energy", c.energy);
        ad().VideoAD();
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), c.after);
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), c.after) << "granted once";
    }
}

TEST_F(Bridge, CallBackWithNoBridgeObjectIsDropped) {
    rt.scenes().persistent().destroy(&ad().object());
    // The destroyed object is gone only after a frame, and instance() must be null before the host
    // is asked.
    frames(1);
    ASSERT_EQ(AD::instance(), nullptr);
    Prefs::setInt("energy", 2);
    // Goes straight to the host because ad() has nothing to return. Energy staying at 2, not 7,
    // shows that the answer reached nobody.
    engine::hostBridge().call("ShowVideoAD_VideoAD");
    frames(2);
    EXPECT_EQ(Prefs::getInt("energy"), 2);
}

// The start button's one handler: the start advert, then the loading scene.
TEST_F(Bridge, StartButtonAsksForTheStartAdAndOpensLoading) {
    // The address is kept to show that the same handler object is still used after the scenes have
    // changed.
    const auto* handler = &game::StrtGameBtn::clickHandler();
    auto* button = active().find("StartButton")->get<engine::Button>();
    ASSERT_TRUE(button->click());
    // Checked before a frame runs: the advert is asked for inside the click itself, while the
    // scene change shows only after the next frame.
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"ShowStartAD"});
    frames(1);
    EXPECT_EQ(sceneName(), "Loading");
    ASSERT_TRUE(runUntilScene("UI_MainMenu"));
    EXPECT_EQ(&game::StrtGameBtn::clickHandler(), handler);
}

TEST(DesktopHostLog, WritesEveryCallWithItsFrame) {
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("host-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    {
        // The inner block destroys the host before the file is read, so its log is closed by then.
        engine::DesktopHost::Options o;
        o.logPath = path.string();
        engine::DesktopHost host(std::move(o));
        host.call("ShowStartAD");
        host.call("ShowPauseAD");
        EXPECT_EQ(host.calls().size(), 2u);
    }
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading space and the newline pin the method name to the end of its own line, after
    // other text.
    EXPECT_NE(all.find(" ShowStartAD\n"), std::string::npos) << all;
    EXPECT_NE(all.find(" ShowPauseAD\n"), std::string::npos) << all;
    EXPECT_LT(all.find("ShowStartAD"), all.find("ShowPauseAD"));
    std::filesystem::remove(path);
}

TEST(DesktopHostLog, PathFromTheEnvironmentOrBesideTheStore) {
    ::unsetenv("SNIPER_HOST_LOG");
    // Only the file name of the store path is replaced; the folder stays. An empty store path
    // gives an empty log path, and the variable, when set, wins over the store's folder.
    EXPECT_EQ(engine::hostLogPath("/data/sniper/prefs.sqlite"), "/data/sniper/host-calls.log");
    EXPECT_EQ(engine::hostLogPath(""), "");
    ::setenv("SNIPER_HOST_LOG", "/tmp/elsewhere.log", 1);
    EXPECT_EQ(engine::hostLogPath("/data/sniper/prefs.sqlite"), "/tmp/elsewhere.log");
    ::unsetenv("SNIPER_HOST_LOG");
}

}  // namespace
