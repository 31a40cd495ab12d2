#include "game/menus/DeviceSettings.h"

#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/scene/Visuals.h"

namespace game::device {

namespace {
float gVolume = 1.f;
int gResolutionChanges = 0;
}  // namespace

float masterVolume() {
    return gVolume;
}
void setMasterVolume(float v) {
    gVolume = std::clamp(v, 0.f, 1.f);
}

int qualityLevel() {
    return engine::QualitySettings::getQualityLevel();
}
void setQualityLevel(int index) {
    engine::QualitySettings::setQualityLevel(index);
}

int screenWidth() {
    return engine::Screen::width();
}
int screenHeight() {
    return engine::Screen::height();
}

// On desktop the window stays as the player set it up (windowed unless the
// settings ask for full screen); only the drawing resolution is lowered.
void setResolution(int width, int height, bool fullScreen) {
    engine::Screen::setResolution(width, height, fullScreen && engine::settings().fullscreen);
    gResolutionChanges++;
}
int resolutionChanges() {
    return gResolutionChanges;
}

void reset() {
    gVolume = 1.f;
    gResolutionChanges = 0;
    engine::QualitySettings::setQualityLevel(2);
}

}  // namespace game::device
