// The new-version notice on the start screen, and the load-with-progress
// piece the menu screens reuse.
#include <gtest/gtest.h>

#include "engine/host/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/core/LoadWithProgress.h"
#include "game/core/VersionCheck.h"
#include "scenes/SceneList.h"
#include "tests/unit/core/BootFixture.h"

namespace {

using game::VersionCheck;

// Empty fixtures that only give the two groups of tests their own suite names; launching, stepping
// frames and finding the active scene come from BootFixture.
struct VersionNotice : boot_test::BootFixture {};
struct LoadProgress : boot_test::BootFixture {};
namespace Prefs = engine::Prefs;

// The panel is expected when currentVersion is below newVersion and the stored versioncheck is not
// 1. So 1 against 2 with 0 stored shows it, 3 against 2 does not, and a stored 2 does not silence
// it.
struct NoticeCase {
    int currentVersion;
    int newVersion;
    int versioncheck;
    bool shown;
};

TEST_F(VersionNotice, ShowsForAnOlderBuildUntilContinued) {
    const NoticeCase cases[] = {
        {1, 2, 0, true}, {1, 1, 0, false}, {3, 2, 0, false}, {1, 2, 1, false}, {1, 2, 2, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.currentVersion << " vs " << c.newVersion << ", versioncheck " << c.versioncheck);
        // A new empty store for each row keeps one launch from influencing the next. It has to be
        // installed before setInt, which writes to the current store, and both come before launch.
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        Prefs::setInt("versioncheck", c.versioncheck);
        engine::settings().currentVersion = c.currentVersion;
        engine::settings().newVersion = c.newVersion;
        launch();
        frames(1);
        // The lookup includes inactive objects because in the hidden rows the panel is there but
        // switched off.
        EXPECT_EQ(active().findIncludingInactive("VersionPanel")->activeSelf(), c.shown);
    }
}

TEST_F(VersionNotice, ContinueHidesTheNoticeForGood) {
    // One above the current version makes this build the older one, whatever number the settings
    // hold.
    engine::settings().newVersion = engine::settings().currentVersion + 1;
    launch();
    frames(1);
    ASSERT_TRUE(active().find("ContinueButton")->get<engine::Button>()->click());
    frames(2);
    EXPECT_FALSE(active().findIncludingInactive("VersionPanel")->activeSelf());
    // This is the value that suppresses the notice in the table above.
    EXPECT_EQ(Prefs::getInt("versioncheck"), 1);
    // Neither the store nor the versions are set again, so only the saved 1 can keep the panel
    // hidden this time.
    launch();  // a later process
    frames(2);
    EXPECT_FALSE(active().findIncludingInactive("VersionPanel")->activeSelf());
}

TEST_F(VersionNotice, UpdateOpensTheStorePage) {
    // Installed before the click so the address is recorded; comparing with a one-element list
    // also requires that it was opened exactly once.
    engine::setUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::settings().newVersion = engine::settings().currentVersion + 1;
    launch();
    frames(1);
    ASSERT_TRUE(active().find("UpdateButton")->get<engine::Button>()->click());
    EXPECT_EQ(engine::urlOpener().opened(), std::vector<std::string>{engine::settings().storeUrl});
}

// A screen that loads by number the way the menus do.
class ProgressScreen : public engine::Component {
    SNIPER_COMPONENT(ProgressScreen)
public:
    float progress = 0;
    engine::Ref<engine::Object> loadingPanel, loadingImage;
    // Asks for update each frame, which is what turns the image while the load runs.
    unsigned ticks() const override { return kUpdate; }
    void update() override { game::spinLoadingImage(loadingImage); }
    void LoadLevel(int index) {
        game::startLoadWithProgress(*this, index, progress, loadingPanel, loadingImage);
    }
};

TEST_F(LoadProgress, ShowsThePanelAndCopiesProgress) {
    storeAfterFirstRun();
    launch();
    ProgressScreen* screen = nullptr;
    // The builder fills screen when the scene is built, so the pointer stays null until scene 20
    // has loaded.
    rt.scenes().addScene(20, "ProgressScreen", [&screen](engine::Scene& s) {
        auto& panel = s.create("LoadingPanel");
        auto& image = s.create("LoadingImage", &panel);
        // Both the image and its parent start inactive, so activeInHierarchy turns true only if
        // the load activates both.
        image.setActive(false);
        panel.setActive(false);
        screen = &s.create("Screen").add<ProgressScreen>();
        screen->loadingPanel = engine::Ref<engine::Object>(&panel);
        screen->loadingImage = engine::Ref<engine::Object>(&image);
    });
    rt.scenes().loadScene(20);
    frames(1);
    auto* image = active().findIncludingInactive("LoadingImage");
    EXPECT_FALSE(image->activeInHierarchy());

    screen->LoadLevel(scenes::kArmory);
    // No frame has passed since LoadLevel, so the panel must appear within the call itself.
    EXPECT_TRUE(image->activeInHierarchy());
    EXPECT_TRUE(screen->isSequenceRunning("LoadWithProgress"));
    float last = 0;
    int rises = 0;
    // Thirty frames is the upper limit; a load that never finishes ends the loop and fails the
    // scene check at the bottom.
    for (int i = 0; i < 30 && sceneName() == "ProgressScreen"; ++i) {
        float z0 = image->transform().localEulerAngles().z;
        frames(1);
        // The frame just run may have switched scenes, and image and screen belong to the one
        // being left, so they must not be touched after that.
        if (sceneName() != "ProgressScreen") break;
        // Wrapping handles the step across zero: going from 2 to 357 degrees differs by 355, which
        // wraps to -5.
        EXPECT_NEAR(engine::wrapAngle180(image->transform().localEulerAngles().z - z0), -5.f, 1e-3f);
        EXPECT_GE(screen->progress, last);
        rises += screen->progress > last;
        last = screen->progress;
    }
    // Progress may stand still between frames but must rise at least twice, so a single jump to
    // the end would fail.
    EXPECT_GE(rises, 2);
    EXPECT_EQ(sceneName(), "Armory");
}

}  // namespace
