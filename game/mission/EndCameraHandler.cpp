#include "game/mission/EndCameraHandler.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/mission/General.h"

namespace game {

void EndCameraHandler::start() {
    if (!thisCamera) thisCamera = object().get<engine::Camera>();
}

// Due every frame the camera is on; the first to finish switches it off, so
// one at a time is enough.
void EndCameraHandler::update() {
    switchOnAtTheEnd();
    if (thisCamera && thisCamera->enabled() && !isSequenceRunning("CameraCloser"))
        startSequence("CameraCloser", CameraCloser());
    showing = thisCamera && thisCamera->enabled();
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
    if (engine::Object* main = scene().findWithTag("MainCamera"))
        if (auto* cam = main->get<engine::Camera>()) cam->farClipPlane = kMainFarClip;
}

void EndCameraHandler::reflect(engine::Members& m) {
    m.field("thisCamera", thisCamera);
    m.field("switchedOn", switchedOn);
    m.field("showing", showing);
}

}  // namespace game
