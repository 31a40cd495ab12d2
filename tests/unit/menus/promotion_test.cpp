// The promotion banner: it rotates every 4 s only while online and skips the
// apps already installed; the menu's promotion buttons follow the online rule.
#include "engine/host/UrlOpener.h"
#include "game/ads/PromotedApps.h"
#include "game/ads/VideoBannerHandler.h"
#include "game/menus/MainMenuScript.h"
#include "tests/unit/menus/MenuFixture.h"

using namespace game;
using namespace menutest;

namespace {

// Time is what drives these tests: they open the menu, set the connection flag, let whole 4 s
// steps pass and look at which banner is up.
struct Promotion : MenuFixture {
    void SetUp() override {
        // The base set-up runs first; the settings and the pref stored here go on top of it.
        MenuFixture::SetUp();
        engine::Settings s;
        s.promotedPackages = {"com.example.tolmaro", "com.example.pellicor", "com.example.skarnet"};
        engine::setSettings(s);
        // Keeps the welcome panel closed, which would otherwise hold the presses on the page
        // beneath it.
        setPref("init", 1);
    }
    VideoBannerHandler& banner() { return live<VideoBannerHandler>(); }
    void openMenu() {
        open(scenes::kMainMenu);
        frames(1);
    }
    // Which banner is up: 1 Tolmaro, 2 Pellicor, 3 Skarnet (0 when not exactly one).
    int showing() {
        bool on[3] = {banner().tolmaro->activeSelf(), banner().pellicor->activeSelf(),
                      banner().skarnet->activeSelf()};
        int n = 0, which = 0;
        for (int i = 0; i < 3; ++i)
            if (on[i]) n++, which = i + 1;
        // No banner and several banners both give 0, so a comparison with 1, 2 or 3 also proves
        // that the other two are hidden.
        return n == 1 ? which : 0;
    }
};

}  // namespace

TEST_F(Promotion, OfflineTheBannerKeepsItsState) {
    openMenu();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(showing(), 1);
        seconds(4.f);
    }
}

TEST_F(Promotion, OnlineTheBannerShowsEachDrawEveryFourSeconds) {
    openMenu();
    MainMenuScript::connectionStatus = true;  // after the menu's own probe said offline
    // The first online draw needs a full interval to come up, so nothing is compared before that.
    seconds(4.f);
    // Indexed by banner number, so entry 0 stays unused.
    bool seen[4] = {};
    // Draws are random and can repeat; twenty of them give each banner room to turn up at least
    // once.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(showing(), banner().adRandom);
        seen[banner().adRandom] = true;
        seconds(4.f);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(Promotion, InstalledAppsKeepThePreviousBanner) {
    // Starts from the current settings to keep the promoted packages that SetUp() stored.
    engine::Settings s = engine::settings();
    s.installedApps = {"com.example.skarnet"};
    engine::setSettings(s);
    openMenu();
    MainMenuScript::connectionStatus = true;  // after the menu's own probe said offline
    seconds(4.f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(showing(), 3) << "the Skarnet app is installed";
        seconds(4.f);
    }
    s.installedApps = {"com.example.tolmaro", "com.example.pellicor", "com.example.skarnet"};
    engine::setSettings(s);
    // Whichever banner is up at this point has to stay, as no draw is left that could replace it.
    int before = showing();
    for (int i = 0; i < 10; ++i) {
        seconds(4.f);
        EXPECT_EQ(showing(), before) << "all three installed: the banners never change";
    }
}

TEST_F(Promotion, TheBannersButtonsOpenTheirStorePagesEvenOffline) {
    openMenu();
    ASSERT_TRUE(press("TolmaroBanner"));
    // Asserted before the list is indexed below.
    ASSERT_EQ(engine::urlOpener().opened().size(), 1u);
    EXPECT_EQ(engine::urlOpener().opened()[0], promotedStoreUrl(PromotedApp::Tolmaro));
    EXPECT_NE(engine::urlOpener().opened()[0].find("com.example.tolmaro"), std::string::npos);
}

TEST_F(Promotion, TheMenusPromotionButtonsNeedTheConnection) {
    openMenu();
    press("PellicorButton");
    EXPECT_TRUE(object("NoInternetPanel").activeSelf());
    press("OkButton");
    MainMenuScript::connectionStatus = true;
    press("PellicorButton");
    press("DrevnikButton");  // online: no effect
    EXPECT_FALSE(object("NoInternetPanel").activeSelf());
    // Exactly one page: the offline press on the same button opened none, and the other button
    // adds none when online.
    ASSERT_EQ(engine::urlOpener().opened().size(), 1u);
    EXPECT_EQ(engine::urlOpener().opened()[0], pellicorMenuStoreUrl());
    EXPECT_NE(pellicorMenuStoreUrl(), promotedStoreUrl(PromotedApp::Pellicor)) << "two referrer tags";
}
