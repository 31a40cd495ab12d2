// The mouse wheel in the sniper view: it moves the zoom slider the player
// drags, so the scope rules run as for a drag; it stays within the slider's
// range and does nothing while the slider cannot be dragged.
#include "tests/unit/sniper/SniperFixture.h"

namespace snipertest {
namespace {

using engine::Input;
using game::Player_Controller;

struct WheelZoom : SniperFixture {
    void wheel(float steps) {
        Input::queueWheel(steps);
        frames(1);
    }
    float zoom() const { return hud.zoomSlide->value(); }
};

TEST_F(WheelZoom, StepsMoveTheSliderAndStopAtItsEnds) {
    struct Case {
        float from, steps, to;
    };
    const Case cases[] = {
        {30, 1, 30 - Player_Controller::kWheelZoomStep},  // up zooms in
        {30, 3, 30 - 3 * Player_Controller::kWheelZoomStep},
        {20, -1, 20 + Player_Controller::kWheelZoomStep},  // down zooms out
        {20, 0.5f, 20 - 0.5f * Player_Controller::kWheelZoomStep},
        {8, 5, 5},     // clamped at the narrowest view
        {29, -4, 30},  // clamped at scoped out
        {5, 2, 5},
    };
    open(2);
    for (const Case& c : cases) {
        hud.zoomSlide->setValueWithoutNotify(c.from);
        wheel(c.steps);
        EXPECT_FLOAT_EQ(zoom(), c.to) << "from " << c.from << " by " << c.steps;
    }
}

TEST_F(WheelZoom, OneStepUpRaisesTheScopeAsADragWould) {
    open(2);
    ASSERT_FALSE(view().scopeIn);
    wheel(1);
    EXPECT_TRUE(view().scopeIn);  // 28: at or below the scope-in value
    seconds(Player_Controller::kScopeDelay + 0.1f);
    EXPECT_TRUE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, zoom());
    wheel(-1);  // back to 30
    frames(1);
    EXPECT_TRUE(view().scopeOut);
    EXPECT_FALSE(view().zoomed);
    EXPECT_FLOAT_EQ(camera().fieldOfView, Player_Controller::kUnzoomedFov);
}

TEST_F(WheelZoom, SmallTouchPadStepsAddUpOnAWholeNumberSlider) {
    open(2);
    hud.zoomSlide->wholeNumbers = true;
    for (int i = 0; i < 4; i++) wheel(0.25f);  // one wheel step in quarters
    EXPECT_FLOAT_EQ(zoom(), 30 - Player_Controller::kWheelZoomStep);
}

TEST_F(WheelZoom, NothingMovesWhileTheSliderCannotBeDragged) {
    struct Case {
        const char* why;
        std::function<void(WheelZoom&)> block, unblock;
    };
    const Case cases[] = {
        {"paused", [](WheelZoom&) { engine::Time::setTimeScale(0); },
         [](WheelZoom&) { engine::Time::setTimeScale(1); }},
        {"HUD canvas off", [](WheelZoom& t) { t.hud.canvas->get<engine::Canvas>()->setEnabled(false); },
         [](WheelZoom& t) { t.hud.canvas->get<engine::Canvas>()->setEnabled(true); }},
        {"HUD hidden", [](WheelZoom& t) { t.hud.canvas->setActive(false); },
         [](WheelZoom& t) { t.hud.canvas->setActive(true); }},
        {"slider locked", [](WheelZoom& t) { t.hud.zoomSlide->interactable = false; },
         [](WheelZoom& t) { t.hud.zoomSlide->interactable = true; }},
    };
    open(2);
    for (const Case& c : cases) {
        hud.zoomSlide->setValueWithoutNotify(20);
        c.block(*this);
        wheel(1);
        EXPECT_FLOAT_EQ(zoom(), 20) << c.why;
        c.unblock(*this);
        wheel(1);
        EXPECT_FLOAT_EQ(zoom(), 20 - Player_Controller::kWheelZoomStep) << c.why << ", then free again";
    }
}

}  // namespace
}  // namespace snipertest
