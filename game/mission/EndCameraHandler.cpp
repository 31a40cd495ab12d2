#include "game/mission/EndCameraHandler.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace game {

void EndCameraHandler::start() {
    if (!thisCamera) thisCamera = object().get<engine::Camera>();
}

// Due every frame the camera is on; the first to finish switches it off, so
// one at a time is enough.
void EndCameraHandler::update() {
    if (thisCamera && thisCamera->enabled() && !isSequenceRunning("CameraCloser"))
        startSequence("CameraCloser", CameraCloser());
}

engine::Sequence EndCameraHandler::CameraCloser() {
    co_await engine::wait(kShowSeconds);
    if (thisCamera) thisCamera->setEnabled(false);
    if (engine::Object* main = scene().findWithTag("MainCamera"))
        if (auto* cam = main->get<engine::Camera>()) cam->farClipPlane = kMainFarClip;
}

void EndCameraHandler::reflect(engine::Members& m) {
    m.field("thisCamera", thisCamera);
}

}  // namespace game
