// The end camera shows for 2 s of game time once switched on, then hands
// back to the main camera with a long view distance.
#include "MissionFixture.h"
#include "game/mission/EndCameraHandler.h"
#include "game/mission/General.h"

namespace missiontest {
namespace {

TEST_F(MissionFixture, EndCameraShowsForTwoSecondsThenTheMainCameraSeesFar) {
    openMission(30);
    startPlay();
    engine::Object& o = scene().create("EndCamera");
    auto& cam = o.add<engine::Camera>();
    cam.setEnabled(false);
    o.add<game::EndCameraHandler>();
    seconds(3);
    EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 500);  // nothing happens while it is off
    cam.setEnabled(true);
    seconds(1.9f);
    EXPECT_TRUE(cam.enabled());
    seconds(0.2f);
    EXPECT_FALSE(cam.enabled());
    EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 12000);
}

// The mission's end switches it on by itself: the first frame either outcome
// is decided. The flags stay set, yet it shows once only.
TEST_F(MissionFixture, TheMissionsEndSwitchesTheEndCameraOnOnce) {
    for (bool* outcome : {&game::General::complete, &game::General::fail}) {
        openMission(30);
        startPlay();
        engine::Object& o = scene().create("EndCamera");
        auto& cam = o.add<engine::Camera>();
        cam.setEnabled(false);
        auto& end = o.add<game::EndCameraHandler>();
        seconds(1);
        EXPECT_FALSE(cam.enabled()) << "nothing before the end";
        *outcome = true;
        frames(1);
        EXPECT_TRUE(cam.enabled());
        EXPECT_TRUE(end.showing);
        seconds(1.9f);
        EXPECT_TRUE(cam.enabled());
        seconds(0.2f);
        EXPECT_FALSE(cam.enabled());
        EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 12000);
        seconds(1);  // (the result panel, which stops time, is 4.5 s after the outcome)
        EXPECT_FALSE(cam.enabled()) << "shown once, though the outcome still holds";
        *outcome = false;
    }
}

// The HUD is down for the whole show, even when a kill close-up that ends
// inside it puts the HUD back up, and comes back with the hand-back.
TEST_F(MissionFixture, TheHudIsDownWhileTheEndCameraShows) {
    openMission(30);
    startPlay();
    engine::Object* hud = &scene().create("Hud");
    hud->tag = "canvas";
    engine::Object& o = scene().create("EndCamera");
    auto& cam = o.add<engine::Camera>();
    cam.setEnabled(false);
    o.add<game::EndCameraHandler>();
    seconds(1);
    EXPECT_TRUE(hud->activeSelf()) << "nothing before the end";
    game::General::complete = true;
    frames(1);
    EXPECT_FALSE(hud->activeSelf());
    seconds(1);
    hud->setActive(true);  // the close-up hands back
    frames(1);
    EXPECT_FALSE(hud->activeSelf()) << "put down again while the camera shows";
    seconds(1.1f);
    EXPECT_FALSE(cam.enabled());
    EXPECT_TRUE(hud->activeSelf()) << "back with the hand-back";
    game::General::complete = false;
}

}  // namespace
}  // namespace missiontest
