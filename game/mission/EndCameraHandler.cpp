#include "game/mission/EndCameraHandler.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/mission/General.h"

namespace game {

void EndCameraHandler::start() {
    if (!thisCamera) thisCamera = object().get<engine::Camera>();
    if (!hud) hud = scene().findWithTag("canvas");
}

// Due every frame the camera is on; the first to finish switches it off, so
// one at a time is enough.
void EndCameraHandler::update() {
    switchOnAtTheEnd();
    if (thisCamera && thisCamera->enabled() && !isSequenceRunning("CameraCloser"))
        startSequence("CameraCloser", CameraCloser());
    showing = thisCamera && thisCamera->enabled();
    if (showing) keepHudDown();
}

// Put down again every frame of the show: a kill close-up that ends inside
// these 2 s switches the HUD back on as it hands back to the rifle's view.
void EndCameraHandler::keepHudDown() {
    if (!hud) return;
    hud->setActive(false);
    hidHud = true;
}

void EndCameraHandler::bringHudBack() {
    if (!hidHud) return;
    hidHud = false;
    if (hud) hud->setActive(true);
}

// The outcome flags are set again every frame while they hold; the camera
// answers the first of them only, so it shows once and then stays off.
void EndCameraHandler::switchOnAtTheEnd() {
    if (switchedOn || !thisCamera || !(General::complete || General::fail)) return;
    switchedOn = true;
    thisCamera->setEnabled(true);
}

engine::Sequence EndCameraHandler::CameraCloser() {
    co_await engine::wait(kShowSeconds);
    if (thisCamera) thisCamera->setEnabled(false);
    bringHudBack();
    if (engine::Object* main = scene().findWithTag("MainCamera"))
        if (auto* cam = main->get<engine::Camera>()) cam->farClipPlane = kMainFarClip;
}

void EndCameraHandler::reflect(engine::Members& m) {
    m.field("thisCamera", thisCamera);
    m.field("switchedOn", switchedOn);
    m.field("showing", showing);
    m.field("hud", hud);
    m.field("hidHud", hidHud);
}

}  // namespace game
