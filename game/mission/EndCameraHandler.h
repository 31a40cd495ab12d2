#pragma once
// An end-of-mission camera: the first frame the mission's outcome is decided
// (complete or failed) it switches itself on, once; once on it shows for 2 s,
// then switches itself off and gives the main camera a long view distance.
// The HUD (the object tagged "canvas") is down while it shows: the cross-hair
// and buttons have nothing to do with the view over the crossing. It comes back
// with the hand-back, under the result panel as after any other ending.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Sequence.h"

namespace game {

class EndCameraHandler : public engine::Component {
    SNIPER_COMPONENT(EndCameraHandler)
public:
    static constexpr float kShowSeconds = 2;
    static constexpr float kMainFarClip = 12000;

    engine::Ref<engine::Camera> thisCamera;  // the camera on this object
    engine::Ref<engine::Object> hud;         // the HUD, the object tagged "canvas"
    bool hidHud = false;                     // this camera put the HUD down and owes it back
    bool switchedOn = false;                 // the mission's end has switched it on (once a mission)
    bool showing = false;                    // the camera is on, as of this frame

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    engine::Sequence CameraCloser();

private:
    void switchOnAtTheEnd();
    void keepHudDown();
    void bringHudBack();
};

}  // namespace game
