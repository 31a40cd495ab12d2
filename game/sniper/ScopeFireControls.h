#pragma once
// The on-screen fire and scope buttons of the rifle front end. A press of the
// fire button holds the kit's fire control for 0.25 s and raises the alarm a
// second later; the scope button toggles the kit's zoom, at most once every
// 0.5 s. The fire button shows only while the scope is up.
//
// On the keyboard Z is the scope button and Space the fire button: a key
// press clicks the button as a finger would, so the keys follow the same
// rules (the scope toggles, the fire press is held briefly and raises the
// alarm, each works only while its button is shown). The kit's own Space and
// Z hold keys are switched off on the input layer, so a key is heard once.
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
    engine::Ref<engine::Object> scopeButton;       // the on-screen scope button (the Z key clicks it)
    bool zoomOut = false;                          // a multi-target mission; not read
    engine::Ref<engine::Object> shootingButton;    // the on-screen fire button
    engine::Ref<engine::Object> crossHair;         // not read
    engine::Ref<kit::InputLayer> inputController;  // the kit's input layer: its Space and Z are left to us
    bool aiming = true;                            // the scope button is accepted

    void Shootgun();
    void ZoomGun();
    void NumberOfCharactersCheck();
    // Hangs the game's fire, scope and tutorial flags on the kit's input layer.
    static void connectKitInput();

    unsigned ticks() const override { return kUpdate; }
    void awake() override;
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    void keys();
    static void clickOnScreen(const engine::Ref<engine::Object>& button);
    engine::Sequence ChaosController();
    engine::Sequence ShootingFalse();
    engine::Sequence waitAim();
};

}  // namespace game
