#include "game/sniper/ZoomSoundHandler.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "game/sniper/Player_Controller.h"

namespace game {

void ZoomSoundHandler::start() {
    if (engine::Object* o = scene().findWithTag("GPCamera"))
        if (auto* cam = o->get<engine::Camera>()) zoomCamera = cam;
    if (zoomCamera) currentFov = zoomCamera->fieldOfView;
    if (!zoomSlider)
        if (auto* view = object().get<Player_Controller>()) zoomSlider = view->zoomSlide;
    if (zoomSlider) lastStep_ = stepOf(zoomSlider->value());
}

void ZoomSoundHandler::update() {
    if (zoomSlider)
        followSlider();
    else
        followFov();
}

// A slider value a hair under a whole number (a float drag) is that number.
int ZoomSoundHandler::stepOf(float value) {
    return static_cast<int>(std::floor(value + 1e-3f));
}

// A smaller slider value is a narrower view. A turn back drops the clicks
// still owed for the other way: the ring is now going back.
void ZoomSoundHandler::followSlider() {
    int step = stepOf(zoomSlider->value());
    int moved = step - lastStep_;
    lastStep_ = step;
    if (moved < 0) {
        pendingIn_ += -moved;
        pendingOut_ = 0;
    } else if (moved > 0) {
        pendingOut_ += moved;
        pendingIn_ = 0;
    }
    if (zoomCamera) currentFov = zoomCamera->fieldOfView;
    if (pendingIn_ > 0) {
        --pendingIn_;
        click(zoomIn);
    } else if (pendingOut_ > 0) {
        --pendingOut_;
        click(zoomOut);
    }
}

void ZoomSoundHandler::followFov() {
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
    m.field("zoomSlider", zoomSlider);
    m.field("zoomSound", zoomSound);
    m.field("currentFov", currentFov);
}

}  // namespace game
