#include "game/sniper/ScopeFireControls.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "game/sniper/Player_Controller.h"
#include "game/tutorial/TutorialController.h"

namespace game {

void ScopeFireControls::connectKitInput() {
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
    zoomOut = false;
    Player_Controller::chaosNow = false;
    engine::AudioListener::volume = 1;
    shoot = false;
    zooming = false;
    NumberOfCharactersCheck();
    if (shootingButton) shootingButton->setActive(false);
}

// The multi-target missions (the same as the aim ray's).
void ScopeFireControls::NumberOfCharactersCheck() {
    switch (engine::Prefs::getInt("currentmission")) {
        case 3:
        case 6:
        case 7:
        case 8:
        case 10:
        case 12:
        case 13:
        case 14:
        case 15:
        case 18:
        case 19:
        case 21:
        case 22:
        case 23:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            zoomOut = true;
            break;
        default:
            break;
    }
}

void ScopeFireControls::Shootgun() {
    shoot = true;
    startSequence("ChaosController", ChaosController());
    startSequence("ShootingFalse", ShootingFalse());
}

void ScopeFireControls::ZoomGun() {
    if (!aiming) return;
    startSequence("waitAim", waitAim());
    zooming = !zooming;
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
