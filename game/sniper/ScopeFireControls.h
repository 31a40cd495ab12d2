#pragma once
// The on-screen fire and scope buttons of the rifle front end. A press of the
// fire button holds the kit's fire control for 0.25 s and raises the alarm a
// second later; the scope button toggles the kit's zoom, at most once every
// 0.5 s. The fire button shows only while the scope is up.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "kit/InputLayer.h"

namespace game {

class ScopeFireControls : public engine::Component {
    SNIPER_COMPONENT(ScopeFireControls)
public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool shoot = false;    // fire control held
    static inline bool zooming = false;  // scope control held

    static constexpr float kFireHold = 0.25f;   // seconds the fire signal lasts
    static constexpr float kAlarmDelay = 1;     // seconds from a shot to the alarm
    static constexpr float kScopeGuard = 0.5f;  // seconds between accepted scope presses

    engine::Ref<kit::InputLayer> thisControl;      // not read
    bool zoomOut = false;                          // a multi-target mission; not read
    engine::Ref<engine::Object> shootingButton;    // the on-screen fire button
    engine::Ref<engine::Object> crossHair;         // not read
    engine::Ref<kit::InputLayer> inputController;  // not read
    bool aiming = true;                            // the scope button is accepted

    void Shootgun();
    void ZoomGun();
    void NumberOfCharactersCheck();
    // Hangs the game's fire, scope and tutorial flags on the kit's input layer.
    static void connectKitInput();

    void awake() override;
    void start() override;
    void reflect(engine::Members& m) override;

private:
    engine::Sequence ChaosController();
    engine::Sequence ShootingFalse();
    engine::Sequence waitAim();
};

}  // namespace game
