#include "game/sniper/ZoomSoundHandler.h"

#include "engine/scene/Scene.h"

namespace game {

void ZoomSoundHandler::start() {
    if (engine::Object* o = scene().findWithTag("GPCamera"))
        if (auto* cam = o->get<engine::Camera>()) zoomCamera = cam;
    if (zoomCamera) currentFov = zoomCamera->fieldOfView;
}

void ZoomSoundHandler::update() {
    if (!zoomCamera) return;
    const float fov = zoomCamera->fieldOfView;
    if (fov < currentFov) {
        currentFov = fov;
        click(zoomIn);
    }
    if (fov > currentFov) {
        currentFov = fov;
        click(zoomOut);
    }
}

void ZoomSoundHandler::click(const engine::AudioClipPtr& clip) {
    if (zoomSound && clip) zoomSound->playOneShot(clip);
}

void ZoomSoundHandler::reflect(engine::Members& m) {
    m.field("zoomCamera", zoomCamera);
    m.field("zoomSound", zoomSound);
    m.field("currentFov", currentFov);
}

}  // namespace game
