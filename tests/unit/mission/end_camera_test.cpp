// The end camera shows for 2 s of game time once switched on, then hands
// back to the main camera with a long view distance.
#include "MissionFixture.h"
#include "game/mission/EndCameraHandler.h"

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

}  // namespace
}  // namespace missiontest
