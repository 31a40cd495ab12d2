// The sniper view: the zoom bar against the slider, the scope states the
// slider drives (and the 0.3 s before the overlay), the look rule, and the
// shot timing (the 0.2 s delay, one shot for two quick presses, the pending
// shot's expiry, the alarm 2 s later, the reload 1 s later).
#include <glm/geometric.hpp>

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "tests/unit/sniper/SniperFixture.h"

namespace snipertest {
namespace {

using ViewTest = SniperFixture;
using game::Player_Controller;

// --- the zoom bar -------------------------------------------------------------------------------

struct FillCase {
    float slider;
    float fill;  // < 0: the fill it had before
};

TEST_F(ViewTest, ZoomBarFollowsTheSliderBands) {
    open(2);
    const FillCase cases[] = {
        {30, 0},
        {29, 0.1f},
        {28, 0.1f},
        {27, 0.1f},
        {26, 0.2f},
        {25, 0.2f},
        {24, 0.3f},
        {22, 0.3f},
        {21, 0.4f},
        {20, 0.4f},
        {19, 0.5f},
        {17, 0.5f},
        {16, 0.6f},
        {15, 0.6f},
        {14, 0.7f},
        {12, 0.7f},
        {11, 0.8f},
        {10, 0.8f},
        {9, 0.8f},
        {7, 0.8f},
        {6, 0.8f},
        {5, 1},
        {4, 0.8f},
        // Between the bands, and outside them: the bar keeps what it showed.
        {29.5f, -1},
        {26.5f, -1},
        {11.5f, -1},
        {3, -1},
        {31, -1},
    };
    for (const FillCase& c : cases) {
        const float before = 0.42f;
        hud.zoomFiller->fillAmount = before;
        hud.zoomSlide->minValue = 0;  // let 3 and 31 through to the view
        hud.zoomSlide->maxValue = 40;
        slider(c.slider);
        frames(1);
        EXPECT_FLOAT_EQ(hud.zoomFiller->fillAmount, c.fill < 0 ? before : c.fill) << "slider " << c.slider;
    }
}

// --- the scope states ------------------------------------------------------------------------------

TEST_F(ViewTest, ScopedOutAtStart) {
    open(2);
    frames(1);
    EXPECT_TRUE(view().scopeOut);
    EXPECT_FALSE(view().scopeIn);
    EXPECT_FALSE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 57);
    EXPECT_TRUE(hud.noScopePanel->activeSelf());
    EXPECT_FALSE(hud.scopePanel->activeSelf());
    EXPECT_EQ(camera().cullingMask, ~0u) << "the rifle shows";
}

// 28 scopes in at once, but the overlay and the narrow view wait 0.3 s
// while the camera travels to the scope point.
TEST_F(ViewTest, SliderAt28ScopesInAndZoomsAfterThreeTenths) {
    open(2);
    const Vec3 scopePoint = view().scopePoint->transform().position();
    const Vec3 defaultPoint = view().defaultPoint->transform().position();
    slider(28);
    frames(1);  // the slider rule comes last in the frame
    EXPECT_TRUE(view().scopeIn);
    EXPECT_FALSE(view().scopeOut);
    seconds(0.25f);
    EXPECT_FALSE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 57);
    EXPECT_FALSE(hud.scopePanel->activeSelf());
    EXPECT_LT(glm::distance(camera().transform().position(), scopePoint),
              glm::distance(defaultPoint, scopePoint))
        << "on its way to the scope point";
    seconds(0.1f);
    EXPECT_TRUE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 28);
    EXPECT_TRUE(hud.scopePanel->activeSelf());
    EXPECT_FALSE(hud.noScopePanel->activeSelf());
    EXPECT_EQ(camera().cullingMask, ~(1u << scenes::kFirstPersonLayer)) << "no rifle through the scope";
    slider(12);
    frames(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 12) << "zoomed, the slider is the field of view";
}

TEST_F(ViewTest, SliderAt29ScopesOutFromTheNextFrame) {
    open(2);
    slider(20);
    seconds(0.5f);
    ASSERT_TRUE(view().zoomed);
    slider(29);
    frames(1);
    EXPECT_TRUE(view().scopeOut);
    EXPECT_TRUE(view().zoomed) << "the change reaches the camera in the next frame";
    frames(1);
    EXPECT_FALSE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 57);
    EXPECT_FLOAT_EQ(view().delayForScope, Player_Controller::kScopeDelay);
    EXPECT_TRUE(hud.noScopePanel->activeSelf());
}

// 28.5 lies between the two rules: whatever state the scope is in stays,
// also the one the scope button toggled.
TEST_F(ViewTest, SliderAt28AndAHalfKeepsTheScopeState) {
    open(2);
    slider(28.5f);
    seconds(0.5f);
    EXPECT_TRUE(view().scopeOut);
    EXPECT_FALSE(view().zoomed);

    slider(20);
    seconds(0.5f);
    ASSERT_TRUE(view().zoomed);
    slider(28.5f);
    seconds(0.5f);
    EXPECT_TRUE(view().scopeIn);
    EXPECT_TRUE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 28.5f);

    view().ScopeInFunction();  // the toggle holds only here
    seconds(0.2f);
    EXPECT_FALSE(view().scopeIn);
    EXPECT_TRUE(view().scopeOut);
    EXPECT_FALSE(view().zoomed);
}

TEST_F(ViewTest, CloseScopeAutoScopesOutAtOnce) {
    open(2);
    slider(20);
    seconds(0.5f);
    view().CloseScopeAuto();
    EXPECT_FLOAT_EQ(hud.zoomSlide->value(), 30);
    EXPECT_FALSE(view().scopeIn);
    EXPECT_TRUE(view().scopeOut);
    frames(1);
    EXPECT_FALSE(view().zoomed);
}

// --- the look ---------------------------------------------------------------------------------------

// x - v, y + h, as the area reports them: dragging up (v > 0) looks up, which
// is a smaller pitch; no frame-time factor.
TEST_F(ViewTest, LookTurnsByTheTouchAxes) {
    open(2);
    player->transform().setLocalEulerAngles({10, 20, 0});
    engine::Input::queueAxis("cam", "Vertical", 4);
    engine::Input::queueAxis("cam", "Horizontal", -6);
    frames(1);
    Vec3 e = player->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 6, 1e-3f);
    EXPECT_NEAR(e.y, 14, 1e-3f);
    frames(3);
    EXPECT_NEAR(player->transform().localEulerAngles().y, 14, 1e-3f) << "no input, no turn";
}

// Through the scope the same drag turns less, in step with the zoom (the
// tangents of the half fields of view against the 57 degrees of the open
// view); with the scope down, or with the setting off, exactly as reported.
TEST_F(ViewTest, ThroughTheScopeTheLookIsScaledByTheZoom) {
    struct Case {
        float slider;
        bool scaling;
        float turn;  // degrees for a drag of 10
    } cases[] = {
        {30, true, 10},
        {28, true, 10 * 0.459205f},
        {5, true, 10 * 0.080413f},
        {5, false, 10},
    };
    for (auto c : cases) {
        open(2);
        engine::settings().zoomedLookScaling = c.scaling;
        slider(c.slider);
        seconds(0.5f);
        ASSERT_EQ(view().zoomed, c.slider < 29) << c.slider;
        float before = player->transform().localEulerAngles().y;
        engine::Input::queueAxis("cam", "Horizontal", 10);
        frames(1);
        EXPECT_NEAR(player->transform().localEulerAngles().y - before, c.turn, 1e-3f)
            << "slider " << c.slider << ", scaling " << c.scaling;
    }
}

// --- the shot ---------------------------------------------------------------------------------------

TEST_F(ViewTest, TheShotLeavesTwoTenthsAfterThePress) {
    open(2);
    lookAtSky();
    frames(1);
    fire();
    seconds(0.15f);
    EXPECT_FALSE(Player_Controller::shootNow);
    EXPECT_EQ(starts("shot"), 0);
    EXPECT_TRUE(view().ready);
    until([] { return Player_Controller::shootNow; }, 6);
    EXPECT_TRUE(Player_Controller::shootNow);
    EXPECT_EQ(starts("shot"), 1);
    EXPECT_FALSE(view().ready);
    EXPECT_TRUE(view().muzzle->activeSelf()) << "the flash shows for 0.05 s";
    EXPECT_FLOAT_EQ(hud.zoomSlide->value(), 30) << "the shot closes the scope";
    seconds(0.1f);
    EXPECT_FALSE(view().muzzle->activeSelf());
}

TEST_F(ViewTest, TwoPressesWithinTwoTenthsFireOnce) {
    open(2);
    lookAtSky();
    frames(1);
    fire();
    seconds(0.1f);
    fire();
    seconds(0.5f);
    EXPECT_EQ(starts("shot"), 1);
    engine::Input::queueKeyTap(engine::Key::A);  // the A key is a fire press too
    seconds(0.5f);
    EXPECT_EQ(starts("shot"), 1) << "still not ready";
}

// A shot into the sky is not consumed by the aim ray: the view drops it 0.5 s later.
TEST_F(ViewTest, APendingShotIsClearedHalfASecondLater) {
    open(2);
    lookAtSky();
    frames(1);
    fire();
    until([] { return Player_Controller::shootNow; }, 30);
    seconds(0.45f);
    EXPECT_TRUE(Player_Controller::shootNow);
    seconds(0.1f);
    EXPECT_FALSE(Player_Controller::shootNow);
}

// A wall takes the shot silently; the view raises the alarm 2 s later all the same.
TEST_F(ViewTest, EveryShotRaisesTheAlarmTwoSecondsLater) {
    open(2);
    wall(30);
    frames(1);
    fire();
    until([] { return starts("shot") == 1; }, 30);
    frames(2);
    EXPECT_FALSE(Player_Controller::shootNow) << "the aim ray consumed it";
    seconds(1.9f);
    EXPECT_FALSE(Player_Controller::chaosNow);
    seconds(0.15f);
    EXPECT_TRUE(Player_Controller::chaosNow);
}

TEST_F(ViewTest, AnOrdinaryShotReloadsOneSecondLaterAndTheRifleIsReadyAfterTheBolt) {
    open(2);
    wall(30);
    frames(1);
    fire();
    until([] { return starts("shot") == 1; }, 30);
    seconds(0.95f);
    EXPECT_EQ(starts("boltReload"), 0);
    EXPECT_TRUE(view().sniperAnim->isPlaying("shoot"));
    seconds(0.1f);
    EXPECT_EQ(starts("boltReload"), 1);
    EXPECT_TRUE(view().sniperAnim->isPlaying("reload"));
    EXPECT_FALSE(view().ready) << "the rifle never rests between the shot and the bolt";
    EXPECT_TRUE(until([this] { return view().ready; }, 120));
    EXPECT_TRUE(view().sniperAnim->isPlaying("idle"));
    fire();
    seconds(0.3f);
    EXPECT_EQ(starts("shot"), 2) << "ready again";
}

}  // namespace
}  // namespace snipertest
