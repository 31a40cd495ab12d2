// The mission's promotion panel: opened from the pause panel, its three
// buttons open the store pages held in the settings (only web addresses, and
// an empty one opens nothing), and its close button comes back to the pause.
#include "game/mission/General.h"
#include "tests/unit/menus/MenuFixture.h"

using game::General;
using namespace menutest;

namespace {

struct MissionPromotion : MenuFixture {
    General& general() { return live<General>(); }
    void pausedMission() {
        setPref("FirstTime", -1);
        setPref("currentmission", 2);
        open(scenes::kMission);
        ASSERT_TRUE(until([&] { return general().missionStart->activeInHierarchy(); }, 1200));
        ASSERT_TRUE(press("StartButton"));
        ASSERT_TRUE(until([] { return General::allowGameStart; }, 600));
        frames(5);
        ASSERT_TRUE(press("PauseButton"));
        frames(1);
    }
    static const std::vector<std::string>& opened() { return engine::urlOpener().opened(); }
};

}  // namespace

TEST_F(MissionPromotion, ThePanelOpensTheThreeStorePagesOfTheSettings) {
    engine::Settings s;
    s.drevnikUrl = "https://store.example.org/drevnik";
    s.missionTolmaroUrl = "https://store.example.org/tolmaro-mission";
    s.vintrelUrl = "https://store.example.org/vintrel";
    engine::setSettings(s);
    pausedMission();
    ASSERT_FALSE(general().crossPromoPanel->activeSelf());
    ASSERT_TRUE(press("PauseMoreGamesButton"));
    EXPECT_TRUE(general().crossPromoPanel->activeSelf());
    struct Case {
        const char* button;
        const char* url;
    } cases[] = {{"DrevnikAdButton", "https://store.example.org/drevnik"},
                 {"TolmaroAdButton", "https://store.example.org/tolmaro-mission"},
                 {"VintrelAdButton", "https://store.example.org/vintrel"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(press(c.button)) << c.button;
        ASSERT_FALSE(opened().empty());
        EXPECT_EQ(opened().back(), c.url);
    }
    EXPECT_EQ(opened().size(), 3u);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the pause still holds time";
    ASSERT_TRUE(press("ClosePromoButton"));
    EXPECT_FALSE(general().crossPromoPanel->activeSelf());
    EXPECT_TRUE(general().pauseUi->activeSelf());
}

// The addresses come from a file the player can edit: anything but a web
// address is refused by the opener, and an empty one opens nothing at all.
TEST_F(MissionPromotion, OnlyWebAddressesAreHandedOn) {
    engine::Settings s;
    s.drevnikUrl = "";
    s.missionTolmaroUrl = "file:///etc/passwd";
    s.vintrelUrl = "https://store.example.org/vintrel; rm -rf ~";
    engine::setSettings(s);
    pausedMission();
    press("PauseMoreGamesButton");
    for (const char* b : {"DrevnikAdButton", "TolmaroAdButton", "VintrelAdButton"}) press(b);
    EXPECT_TRUE(opened().empty());
}

TEST_F(MissionPromotion, TheInstallationCheckAsksTheInstalledApps) {
    engine::Settings s;
    s.installedApps = {"com.studio.vintrel"};
    engine::setSettings(s);
    EXPECT_TRUE(General::CheckAppInstallation("com.studio.vintrel"));
    EXPECT_FALSE(General::CheckAppInstallation("com.studio.drevnik"));
    EXPECT_FALSE(General::CheckAppInstallation(""));
}
