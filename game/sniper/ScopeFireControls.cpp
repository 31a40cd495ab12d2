/*
 * Turns presses of the fire and scope buttons into two shared flags, shoot and zooming, which the
 * kit's input layer is pointed at on awake. Keys click the same buttons, so both kinds of input
 * meet the same checks. Timed sequences then drop the fire flag, raise the shared alarm and reopen
 * the scope toggle.
 */
#include "game/sniper/ScopeFireControls.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/tutorial/TutorialController.h"

namespace game {

void ScopeFireControls::connectKitInput() {
    // The targets are static members, so these addresses stay valid after this component is
    // destroyed.
    kit::InputLayer::fireSignal = &shoot;
    kit::InputLayer::zoomSignal = &zooming;
    kit::InputLayer::fireRequest = &TutorialController::getFire;
    kit::InputLayer::fireReport = &TutorialController::fireDetected;
    kit::InputLayer::aimRequest = &TutorialController::getAim;
    kit::InputLayer::aimReport = &TutorialController::aimDetected;
}

void ScopeFireControls::awake() {
    connectKitInput();
}

void ScopeFireControls::start() {
    // Cleared before NumberOfCharactersCheck, which can set it but never resets it.
    zoomOut = false;
    Player_Controller::chaosNow = false;
    engine::AudioListener::volume = 1;
    shoot = false;
    zooming = false;
    NumberOfCharactersCheck();
    if (shootingButton) shootingButton->setActive(false);
    if (inputController) inputController->fireZoomKeys = false;
}

void ScopeFireControls::update() {
    keys();
}

// Nothing is pressed while time stands still (briefing, pause, result panels).
void ScopeFireControls::keys() {
    using engine::Input;
    using engine::Key;
    if (engine::Time::timeScale() == 0) return;
    if (Input::getKeyDown(Key::Z)) clickOnScreen(scopeButton);
    if (Input::getKeyDown(Key::Space)) clickOnScreen(shootingButton);
}

// A button a finger could press: shown, interactable, on a canvas that draws.
void ScopeFireControls::clickOnScreen(const engine::Ref<engine::Object>& button) {
    if (!button) return;
    auto* b = button->get<engine::Button>();
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return;
    // Climbs from the button to the root, because a disabled canvas at any level blocks the press.
    for (const engine::Transform* t = &button->transform(); t; t = t->parent())
        if (const auto* c = t->object().get<engine::Canvas>(); c && !c->enabled()) return;
    b->click();
}

// The multi-target missions: those the aim ray counts targets in.
void ScopeFireControls::NumberOfCharactersCheck() {
    if (Raycasting::targetsOf(engine::Prefs::getInt("currentmission")) > 0) zoomOut = true;
}

void ScopeFireControls::Shootgun() {
    shoot = true;
    // For a press at 0 s, shoot drops at 0.25 s and chaosNow rises at 1 s, whatever the shot hit.
    startSequence("ChaosController", ChaosController());
    startSequence("ShootingFalse", ShootingFalse());
}

void ScopeFireControls::ZoomGun() {
    // After an accepted press at 0 s, one at 0.3 s is ignored and one at 0.6 s toggles back.
    if (!aiming) return;
    startSequence("waitAim", waitAim());
    zooming = !zooming;
    // Hiding the button also disables Space, since clickOnScreen refuses an inactive button.
    if (shootingButton) shootingButton->setActive(zooming);
}

engine::Sequence ScopeFireControls::ChaosController() {
    co_await engine::wait(kAlarmDelay);
    Player_Controller::chaosNow = true;
}

engine::Sequence ScopeFireControls::ShootingFalse() {
    co_await engine::wait(kFireHold);
    shoot = false;
}

engine::Sequence ScopeFireControls::waitAim() {
    aiming = false;
    co_await engine::wait(kScopeGuard);
    aiming = true;
}

void ScopeFireControls::reflect(engine::Members& m) {
    m.field("thisControl", thisControl);
    m.field("scopeButton", scopeButton);
    m.field("zoomOut", zoomOut);
    m.field("shootingButton", shootingButton);
    m.field("crossHair", crossHair);
    m.field("inputController", inputController);
    m.field("aiming", aiming);
    m.op("Shootgun", [this] { Shootgun(); });
    m.op("ZoomGun", [this] { ZoomGun(); });
    m.op("NumberOfCharactersCheck", [this] { NumberOfCharactersCheck(); });
}

}  // namespace game
